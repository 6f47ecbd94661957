// Data check for the given-name lists data/enamem.tsv and data/enamef.tsv.
//
// The lists are written by hand and turned into the program's database by the
// build, so a slip in a list (a stray tab, a traditional character, a row out
// of order) would otherwise only show up as a wrong or missing suggestion on a
// user's screen. Every check runs for both files; each failure names the file,
// the line number and the row so it can be fixed in an editor straight away.
//
// The folder is given by the compile definition ENAME_DATA_DIR, a string
// literal holding an absolute path, so the test reads the lists in the source
// tree rather than a copy.

#include "jet/unicode.h"
#include "tools/name_popularity.h"
#include "tools/tsv.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef ENAME_DATA_DIR
#error "ENAME_DATA_DIR must be defined as the absolute path of the data folder"
#endif

namespace {

// ---------------------------------------------------------------------------
// Rules of the format
// ---------------------------------------------------------------------------

constexpr std::string_view kHeader = "name\tlanguage\tmean";
constexpr std::size_t kFieldCount = 3;

// Every submit starts again at a table's first row and walks forward at most
// 990 rows, so a long table hides its last rows for ever. Up to 772 rows, every
// row is shown within the first 100 000 submits after a start; from 700 rows
// on, the walk only rarely ends on the last row. A list shorter than that has
// lost rows (a truncated merge, an editor accident).
constexpr std::size_t kMinRows = 700;
constexpr std::size_t kMaxRows = 772;

// The meaning is read at a glance beside the name, so it is kept to one short
// line. Counted in Unicode code points, so a Chinese character counts as one.
constexpr std::size_t kMeanLengthLimit = 30; // the length must be below this

// The only values allowed in the `language` column. One fixed list keeps the
// wording consistent ("古诺尔斯语", never also "古北欧语"), which matters
// because users compare origins between suggestions.
constexpr std::string_view kLanguages =
    "希伯来语 阿拉姆语 拉丁语 希腊语 古英语 英语 日耳曼语 法语 凯尔特语 "
    "爱尔兰语 威尔士语 苏格兰盖尔语 康沃尔语 布列塔尼语 古诺尔斯语 荷兰语 "
    "意大利语 西班牙语 葡萄牙语 斯拉夫语 匈牙利语 芬兰语 阿拉伯语 波斯语 梵语 "
    "土耳其语 巴斯克语 夏威夷语 埃及语 亚述语 非洲语言 美洲原住民语言 词源不详";

// Two spellings of one sound in a file (Philip and Phillip, both 菲利普) show
// a user the same name twice in a screen. Both stay only when both are common
// among our users' generation: at least this many births of the file's sex in
// popularity.tsv.
constexpr std::uint64_t kCommonBirths = 10000;

// A name is dated when our users' generation (1985-2005) bore it less than a
// quarter as often as their parents' (1945-1964): 1 to this.
constexpr std::uint64_t kDatedRatio = 4;

// Renderings that a boy's name and a different girl's name share because
// they sound the same and the Xinhua tables give both the same characters.
constexpr std::string_view kRenderingsOfBothSexes = "乔 "   // Joe, Jo
                                                    "乔伊 " // Joey, Joy
                                                    "凯 "   // Kai, Kay
                                                    "博比"; // Bobby, Bobbie

// Common traditional characters, each followed by its simplified form. Our
// users read simplified Chinese, and a traditional character slips in easily
// when text is typed with the wrong input method. Every character on the left
// is traditional only: none of them is also correct in simplified text, and
// none is in GB 2312, the basic simplified character set (characters such as
// 著 乾 干 后 里 面 发 於 瞭, which simplified text does use, are left out).
constexpr std::string_view kTraditionalToSimplified =
    "語语 說说 話话 讀读 誰谁 請请 謝谢 識识 認认 讓让 議议 論论 設设 許许 訴诉 詞词 "
    "試试 詩诗 誠诚 課课 調调 談谈 講讲 證证 譯译 護护 記记 計计 訂订 討讨 訓训 訊讯 "
    "評评 詳详 誕诞 誤误 諾诺 謀谋 謎谜 謙谦 謹谨 譽誉 變变 讚赞 詠咏 諸诸 謠谣 該该 "
    "訪访 詢询 誼谊 諧谐 譜谱 辭辞 辯辩 維维 絲丝 納纳 紅红 級级 約约 紀纪 紗纱 純纯 "
    "紙纸 細细 終终 組组 結结 給给 絕绝 統统 經经 綠绿 網网 線线 練练 編编 緣缘 總总 "
    "績绩 織织 繼继 續续 緒绪 綿绵 縱纵 紛纷 絨绒 綺绮 繪绘 緹缇 綾绫 紳绅 紋纹 絢绚 "
    "綜综 緻致 縫缝 緊紧 繩绳 纖纤 糾纠 縣县 銀银 鐵铁 鋼钢 錢钱 鏡镜 鐘钟 錦锦 鑽钻 "
    "銘铭 鋒锋 銳锐 錫锡 鏈链 鎮镇 鈴铃 鑰钥 針针 釘钉 鉛铅 銅铜 錯错 錄录 鍵键 鈺钰 "
    "鈞钧 鋪铺 錘锤 鍋锅 鎖锁 鑄铸 鑒鉴 門门 開开 關关 閃闪 問问 間间 閒闲 閱阅 闊阔 "
    "闆板 闖闯 閣阁 閨闺 聞闻 閉闭 闢辟 鬧闹 鬥斗 馬马 駕驾 騎骑 驗验 驚惊 駿骏 驅驱 "
    "騰腾 驕骄 騷骚 駐驻 馳驰 駱骆 驢驴 鳥鸟 鳳凤 鶴鹤 鷹鹰 鴿鸽 鵬鹏 鶯莺 鷺鹭 鸚鹦 "
    "鵡鹉 鴨鸭 鵝鹅 雞鸡 鴻鸿 鵲鹊 鴉鸦 鵑鹃 鷗鸥 魚鱼 鮮鲜 鯨鲸 鯉鲤 鱗鳞 魯鲁 鯊鲨 "
    "貝贝 貴贵 買买 賣卖 財财 貨货 質质 賀贺 資资 賞赏 賢贤 贈赠 寶宝 負负 貢贡 貧贫 "
    "購购 賴赖 贏赢 賜赐 費费 貿贸 賦赋 賓宾 贊赞 賽赛 賬账 贖赎 見见 視视 親亲 覺觉 "
    "觀观 規规 覽览 現现 車车 軍军 軟软 輕轻 載载 輪轮 輝辉 轉转 輸输 較较 輔辅 轟轰 "
    "連连 運运 輩辈 庫库 陣阵 蓮莲 斬斩 暫暂 漸渐 軒轩 轎轿 軀躯 頁页 頂顶 順顺 須须 "
    "頌颂 預预 領领 頭头 題题 願愿 顏颜 額额 顧顾 類类 顯显 顆颗 頻频 頓顿 頒颁 穎颖 "
    "碩硕 煩烦 頗颇 顫颤 風风 颯飒 颱台 飄飘 颶飓 飛飞 飯饭 飲饮 餅饼 館馆 餘余 飽饱 "
    "饒饶 餓饿 飾饰 養养 饑饥 餵喂 長长 張张 帳帐 漲涨 龍龙 龐庞 籠笼 聾聋 襲袭 寵宠 "
    "壟垄 國国 愛爱 麗丽 華华 勝胜 戰战 靈灵 聖圣 禮礼 萊莱 蘭兰 爾尔 亞亚 羅罗 倫伦 "
    "瑪玛 婭娅 橋桥 雲云 東东 樂乐 歡欢 樹树 學学 會会 體体 還还 這这 個个 們们 來来 "
    "時时 為为 與与 對对 點点 書书 發发 過过 萬万 億亿 歲岁 兒儿 嬰婴 孫孙 婦妇 媽妈 "
    "爺爷 奪夺 奮奋 奧奥 歐欧 鄉乡 麥麦 農农 豐丰 豔艳 艷艳 藝艺 節节 藥药 葉叶 蘇苏 "
    "薩萨 薔蔷 蕭萧 薈荟 藍蓝 蘆芦 莊庄 範范 築筑 簡简 籃篮 筆笔 稱称 穩稳 積积 種种 "
    "穀谷 氣气 漢汉 灣湾 淚泪 溫温 湯汤 滿满 潔洁 澤泽 濱滨 瀟潇 灑洒 濃浓 淺浅 濕湿 "
    "滅灭 測测 準准 涼凉 減减 漁渔 濟济 瀾澜 潤润 淵渊 濤涛 漣涟 澆浇 瀏浏 滄沧 滬沪 "
    "漿浆 潛潜 灘滩 決决 況况 沖冲 燈灯 煙烟 熱热 燒烧 爐炉 燦灿 爛烂 營营 榮荣 螢萤 "
    "煉炼 燁烨 無无 爭争 極极 楊杨 楓枫 樺桦 檢检 構构 標标 機机 權权 樣样 櫻樱 欄栏 "
    "橫横 條条 棟栋 槍枪 楨桢 槳桨 樓楼 檔档 櫃柜 業业 棄弃 瑩莹 璽玺 環环 瓏珑 瑤瑶 "
    "瑋玮 璦瑷 憶忆 懷怀 戀恋 應应 憐怜 慶庆 憂忧 懼惧 慣惯 態态 悅悦 惡恶 慮虑 憑凭 "
    "恆恒 恥耻 擁拥 揚扬 擇择 據据 撲扑 擔担 掃扫 換换 撥拨 攜携 擊击 擾扰 擬拟 擺摆 "
    "擴扩 撫抚 傳传 偉伟 價价 優优 僅仅 儀仪 倆俩 側侧 償偿 傘伞 僑侨 備备 傑杰 嗎吗 "
    "嚴严 單单 噸吨 響响 喚唤 嘗尝 嘆叹 嘯啸 啟启 圍围 圓圆 團团 圖图 場场 壞坏 壓压 "
    "塊块 墳坟 壽寿 壯壮 聲声 報报 堅坚 塵尘 墜坠 牆墙 堯尧 陽阳 陰阴 隊队 際际 陸陆 "
    "隨随 險险 隱隐 鄭郑 鄧邓 鄰邻 陳陈 陝陕 隕陨 郵邮 鄒邹 島岛 嶺岭 嵐岚 嶽岳 崗岗 "
    "歷历 曆历 歸归 殘残 畫画 當当 疊叠 盡尽 監监 盤盘 眾众 碼码 礎础 祿禄 禪禅 禍祸 "
    "離离 雙双 雜杂 難难 雖虽 電电 霧雾 靜静 韓韩 韻韵 齊齐 齡龄 齒齿 龜龟 黨党 麼么 "
    "鹽盐 竊窃 窮穷 競竞 罷罢 義义 習习 聯联 聽听 職职 肅肃 腦脑 膚肤 臉脸 艱艰 蟲虫 "
    "術术 衛卫 補补 裝装 製制 複复 觸触 貓猫 豬猪 獅狮 獨独 獲获 獎奖 猶犹 狀状 將将 "
    "尋寻 導导 層层 屬属 幣币 幫帮 廣广 廳厅 廟庙 廠厂 彌弥 強强 彈弹 徑径 從从 復复 "
    "徹彻 戲戏 數数 斷断 晉晋 曉晓 暢畅 暉晖 殺杀 犧牺 產产 畢毕 異异 療疗 盜盗 確确 "
    "禦御 礙碍 稅税 窩窝 簽签 糧粮 罰罚 翹翘 聰聪 膽胆 興兴 舉举 艦舰 蒼苍 蓋盖 薦荐 "
    "蘊蕴 處处 號号 虧亏 蠻蛮 豈岂 趕赶 趙赵 跡迹 踐践 蹤踪 躍跃 邊边 遠远 適适 遲迟 "
    "遺遗 選选 遙遥 邏逻 醫医 釋释 隸隶 韋韦 髒脏 鮑鲍 齋斋 劉刘 凱凯 剛刚 勞劳 勵励 "
    "勢势 勳勋 區区 協协 卻却 厲厉 參参 叢丛 夢梦 夾夹 寧宁 實实 寬宽 審审 寫写 屆届 "
    "幹干 幾几 廬庐 廢废 彥彦 敵敌 曠旷 朧胧 樸朴 歎叹 殼壳 毀毁 羨羡 聳耸 莖茎 葦苇 "
    "蔔卜 薑姜 蘋苹 蝦虾 襯衬 豎竖 遜逊 遞递 醞酝 釀酿 靚靓 韜韬 鬱郁 盧卢";

// Letters a name may contain besides A-Z and a-z: the accented letters of
// Latin-1 and Latin Extended-A, grouped by the letter they sort as. Letters
// that stand for two (Æ, Œ, ß, Þ, Ĳ) sort as those two letters.
struct LetterGroup {
    std::string_view letters;
    std::string_view sortsAs;
    bool upper;
};
// Upper and lower case side by side; kept out of automatic formatting.
// clang-format off
constexpr LetterGroup kAccentedLetters[] = {
    {"ÀÁÂÃÄÅĀĂĄ", "a", true},   {"àáâãäåāăą", "a", false},
    {"Æ", "ae", true},          {"æ", "ae", false},
    {"ÇĆĈĊČ", "c", true},       {"çćĉċč", "c", false},
    {"ÐĎĐ", "d", true},         {"ðďđ", "d", false},
    {"ÈÉÊËĒĔĖĘĚ", "e", true},   {"èéêëēĕėęě", "e", false},
    {"ĜĞĠĢ", "g", true},        {"ĝğġģ", "g", false},
    {"ĤĦ", "h", true},          {"ĥħ", "h", false},
    {"ÌÍÎÏĨĪĬĮİ", "i", true},   {"ìíîïĩīĭįı", "i", false},
    {"Ĳ", "ij", true},          {"ĳ", "ij", false},
    {"Ĵ", "j", true},           {"ĵ", "j", false},
    {"Ķ", "k", true},           {"ķĸ", "k", false},
    {"ĹĻĽĿŁ", "l", true},       {"ĺļľŀł", "l", false},
    {"ÑŃŅŇŊ", "n", true},       {"ñńņňŉŋ", "n", false},
    {"ÒÓÔÕÖØŌŎŐ", "o", true},   {"òóôõöøōŏő", "o", false},
    {"Œ", "oe", true},          {"œ", "oe", false},
    {"ŔŖŘ", "r", true},         {"ŕŗř", "r", false},
    {"ŚŜŞŠ", "s", true},        {"śŝşšſ", "s", false},
    {"ß", "ss", false},
    {"ŢŤŦ", "t", true},         {"ţťŧ", "t", false},
    {"Þ", "th", true},          {"þ", "th", false},
    {"ÙÚÛÜŨŪŬŮŰŲ", "u", true},  {"ùúûüũūŭůűų", "u", false},
    {"Ŵ", "w", true},           {"ŵ", "w", false},
    {"ÝŶŸ", "y", true},         {"ýÿŷ", "y", false},
    {"ŹŻŽ", "z", true},         {"źżž", "z", false},
};
// clang-format on

// Blanks that must not start or end a field. U+3000 is included because a
// Chinese input method produces it where an ASCII space was meant.
constexpr char32_t kBlanks[] = {U' ', U'\t', U'\u3000'};

// Enough faults to locate a systematic problem without burying the summary.
constexpr std::size_t kMaxReportedFaults = 20;

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

// Decoded as strictly as enamedb reads the lists (jet's decoder: overlong forms,
// surrogates and values past U+10FFFF are rejected, because other tools would
// read such bytes differently from us); Qt only groups the UTF-16 into code
// points.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    const auto units = jet::utf8ToUtf16(text);
    if (!units)
        return std::nullopt;
    const QList<uint> points = QString::fromStdU16String(*units).toUcs4();
    return std::u32string(points.begin(), points.end());
}

std::string utf8(std::u32string_view text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

std::string encodeUtf8(char32_t cp) {
    return utf8(std::u32string_view(&cp, 1));
}

// The tables above are UTF-8 literals; this turns one into code points and
// fails loudly if a literal itself is broken.
std::u32string decoded(std::string_view literal) {
    auto decoded = decodeUtf8(literal);
    if (!decoded)
        throw std::logic_error("table literal is not valid UTF-8");
    return *decoded;
}

std::vector<std::string_view> splitOn(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// ---------------------------------------------------------------------------
// Lookup tables built from the declarations above
// ---------------------------------------------------------------------------

const std::set<std::string>& allowedLanguages() {
    static const std::set<std::string> languages = [] {
        std::set<std::string> out;
        for (std::string_view word : splitOn(kLanguages, ' ')) {
            out.emplace(word);
        }
        return out;
    }();
    return languages;
}

const std::map<char32_t, char32_t>& traditionalCharacters() {
    static const std::map<char32_t, char32_t> table = [] {
        std::map<char32_t, char32_t> out;
        for (std::string_view pair : splitOn(kTraditionalToSimplified, ' ')) {
            if (pair.empty())
                continue;
            const std::u32string cps = decoded(pair);
            if (cps.size() != 2 || cps[0] == cps[1]) {
                throw std::logic_error("bad traditional/simplified pair: " + std::string(pair));
            }
            out.emplace(cps[0], cps[1]);
        }
        return out;
    }();
    return table;
}

struct Letter {
    std::string sortsAs;
    bool upper;
};

// nullopt for anything that is not a Latin letter.
std::optional<Letter> latinLetter(char32_t cp) {
    static const std::map<char32_t, Letter> accented = [] {
        std::map<char32_t, Letter> out;
        for (const LetterGroup& group : kAccentedLetters) {
            for (char32_t letter : decoded(group.letters)) {
                out.emplace(letter, Letter{std::string(group.sortsAs), group.upper});
            }
        }
        return out;
    }();
    if (cp >= U'A' && cp <= U'Z')
        return Letter{std::string(1, static_cast<char>(cp - U'A' + 'a')), true};
    if (cp >= U'a' && cp <= U'z')
        return Letter{std::string(1, static_cast<char>(cp)), false};
    if (const auto found = accented.find(cp); found != accented.end())
        return found->second;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Sort order
// ---------------------------------------------------------------------------

// Readers look a name up the way a dictionary orders it: "Chloé" beside
// "Chloe", "McKenzie" beside "Mckenzie". So letters compare case-insensitively
// with accents folded away; anything else (hyphen, apostrophe) compares as is.
std::string sortKey(const std::u32string& name) {
    std::string key;
    for (char32_t cp : name) {
        const auto letter = latinLetter(cp);
        key += letter ? letter->sortsAs : encodeUtf8(cp);
    }
    return key;
}

// Names equal under the folding are ordered by their bytes, so that the
// order is total and there is only one correct place for every name.
bool sortsAfter(const std::string& a, const std::string& b) {
    const auto decodedA = decodeUtf8(a);
    const auto decodedB = decodeUtf8(b);
    const std::string keyA = sortKey(decodedA.value_or(U""));
    const std::string keyB = sortKey(decodedB.value_or(U""));
    if (keyA != keyB)
        return keyA > keyB;
    return a > b;
}

// ---------------------------------------------------------------------------
// Reading a list
// ---------------------------------------------------------------------------

struct Line {
    std::size_t number = 0; // 1-based, as an editor shows it
    std::string text;
    std::vector<std::string> fields;
    bool utf8 = false;
};

struct NameList {
    std::string fileName;
    bool opened = false;
    std::vector<Line> lines; // every line, the header included

    // Rows that split into the right number of fields and decode. The
    // per-field checks look only at these; the others are already reported
    // by the line check, and judging their fields would only add noise.
    std::vector<const Line*> wellFormedRows() const {
        std::vector<const Line*> rows;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].utf8 && lines[i].fields.size() == kFieldCount)
                rows.push_back(&lines[i]);
        }
        return rows;
    }
};

// The lists are taken line by line as bytes, not through enamedb's TSV reader:
// that reader drops a CR, reads a backslash as an escape and stops at the
// first bad line, and these are the faults the line check is there to name,
// every one of them.
NameList readNameList(const std::string& fileName) {
    NameList list;
    list.fileName = fileName;
    std::ifstream in(std::filesystem::path(ENAME_DATA_DIR) / fileName, std::ios::binary);
    if (!in)
        return list;
    list.opened = true;
    std::ostringstream content;
    content << in.rdbuf();
    std::string_view rest = content.view();
    if (rest.empty())
        return list;
    // A final line end does not start another line.
    if (rest.back() == '\n')
        rest.remove_suffix(1);
    std::size_t number = 0;
    for (std::string_view text : splitOn(rest, '\n')) {
        Line line;
        line.number = ++number;
        line.text = std::string(text);
        for (std::string_view field : splitOn(text, '\t'))
            line.fields.emplace_back(field);
        line.utf8 = jet::isValidUtf8(text);
        list.lines.push_back(std::move(line));
    }
    return list;
}

// Each list is read once and shared by all checks on it. The name is taken by value: the list
// lives in the cache, not in the argument, which GCC 14 would otherwise suspect of dangling.
const NameList& load(std::string_view fileName) {
    static std::map<std::string, NameList, std::less<>> cache;
    auto found = cache.find(fileName);
    if (found == cache.end())
        found = cache.emplace(std::string(fileName), readNameList(std::string(fileName))).first;
    return found->second;
}

// Tabs and CRs are made visible so a misplaced one can be seen in the message;
// in a line that is not UTF-8 every non-ASCII byte is shown as \xNN, since
// printing it raw would garble the log instead of pointing at the fault.
std::string shown(std::string_view row) {
    if (row.empty())
        return "(empty line)";
    const bool utf8 = jet::isValidUtf8(row);
    std::string out;
    for (char c : row) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (!utf8 && byte >= 0x80) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// Collects faults and reports each as "file:line: problem\n  row", up to a
// limit, plus a count of the rest.
class Faults {
public:
    explicit Faults(const NameList& list) : list_(list) {}
    Faults(const Faults&) = delete;
    Faults& operator=(const Faults&) = delete;

    void add(const Line& line, const std::string& problem) {
        if (++count_ > kMaxReportedFaults)
            return;
        ADD_FAILURE() << list_.fileName << ":" << line.number << ": " << problem
                      << "\n  row: " << shown(line.text);
    }

    ~Faults() {
        if (count_ > kMaxReportedFaults) {
            ADD_FAILURE() << list_.fileName << ": " << count_ - kMaxReportedFaults
                          << " more such faults not shown (" << count_ << " in all)";
        }
    }

private:
    const NameList& list_;
    std::size_t count_ = 0;
};

std::string inQuotes(std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 takes `"\"" + std::string(text)` for an overlapping
    // copy (-Wrestrict, its bug 105329), which -Werror makes a failed Release build.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// ---------------------------------------------------------------------------
// The checks
// ---------------------------------------------------------------------------

class NameListTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        list_ = &load(GetParam());
        ASSERT_TRUE(list_->opened) << "cannot read " << ENAME_DATA_DIR << "/" << GetParam();
        ASSERT_FALSE(list_->lines.empty()) << GetParam() << " is empty";
    }

    const NameList& list() const { return *list_; }

private:
    const NameList* list_ = nullptr;
};

TEST_P(NameListTest, StartsWithHeader) {
    // The database builder takes the first line as the column names, so a
    // byte order mark or a renamed column would give the table a column the
    // program does not look for.
    EXPECT_EQ(list().lines.front().text, kHeader)
        << list().fileName << ":1: the first line must be exactly " << shown(kHeader);
}

TEST_P(NameListTest, LinesAreCleanUtf8WithThreeFields) {
    // These are the faults an editor hides: a CR from a Windows editor, bytes
    // in a legacy encoding, a tab typed inside a meaning, an empty line. A
    // backslash is refused because the database builder (enamedb) reads it as
    // the start of an escape such as \t or \n; no name or meaning needs one.
    Faults faults(list());
    for (const Line& line : list().lines) {
        if (!line.utf8)
            faults.add(line, "not valid UTF-8");
        if (line.text.find('\r') != std::string::npos)
            faults.add(line, "contains a CR (use LF line ends)");
        if (line.text.find('\\') != std::string::npos)
            faults.add(line, "contains a backslash");
        if (line.fields.size() != kFieldCount) {
            faults.add(line, "has " + std::to_string(line.fields.size()) +
                                 " tab-separated fields, expected " + std::to_string(kFieldCount));
        }
    }
}

TEST_P(NameListTest, HasAsManyRowsAsTheWalkCanShow) {
    const std::size_t rows = list().lines.size() - 1;
    EXPECT_GE(rows, kMinRows) << list().fileName << " has only " << rows << " rows";
    EXPECT_LE(rows, kMaxRows) << list().fileName << " has " << rows
                              << " rows; the walk never shows the last ones";
}

TEST_P(NameListTest, FieldsHaveNoSurroundingBlanks) {
    // Padding is invisible in the user interface but makes "Anna " a different
    // name from "Anna" and "英语 " a language that is not on the list.
    static const char* const kColumns[] = {"name", "language", "mean"};
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        for (std::size_t column = 0; column < kFieldCount; ++column) {
            const std::u32string field = decoded(row->fields[column]);
            if (field.empty())
                continue;
            for (char32_t blank : kBlanks) {
                if (field.front() == blank || field.back() == blank) {
                    faults.add(*row,
                               std::string(kColumns[column]) + " starts or ends with a blank");
                    break;
                }
            }
        }
    }
}

TEST_P(NameListTest, NamesAreCapitalisedLatinWords) {
    // Names are shown as they would be written on an English form: a capital
    // first letter, then letters, with hyphen or apostrophe for names such as
    // "Mary-Kate" or "D'Andre". Digits, spaces or Chinese text in this column
    // are always a mistake.
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        const std::string& name = row->fields[0];
        // The database builder stores an empty field as NULL: a row without a name.
        if (name.empty()) {
            faults.add(*row, "empty name");
            continue;
        }
        const std::u32string cps = decoded(name);
        const auto first = latinLetter(cps.front());
        if (!first || !first->upper)
            faults.add(*row, "name does not start with an upper-case letter");
        for (char32_t cp : cps) {
            if (!latinLetter(cp) && cp != U'-' && cp != U'\'') {
                faults.add(*row, "name contains " + inQuotes(encodeUtf8(cp)) +
                                     "; only Latin letters, hyphen and apostrophe are allowed");
                break;
            }
        }
    }
}

TEST_P(NameListTest, NamesAreUniqueAndSorted) {
    // A second row for a name would give it two meanings, and only one would
    // end up in the database. Keeping the order fixed means a new name has one
    // correct place, so duplicates sit side by side and merges stay small.
    const std::vector<const Line*> rows = list().wellFormedRows();
    Faults duplicates(list());
    std::map<std::string, std::size_t> firstLine;
    for (const Line* row : rows) {
        const auto [seen, inserted] = firstLine.emplace(row->fields[0], row->number);
        if (!inserted) {
            duplicates.add(*row, "name " + inQuotes(row->fields[0]) + " already appears on line " +
                                     std::to_string(seen->second));
        }
    }
    // Only the first pair out of order is reported: one misplaced row makes
    // everything after it look wrong, and fixing it changes the picture.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Line& before = *rows[i - 1];
        const Line& after = *rows[i];
        if (sortsAfter(before.fields[0], after.fields[0])) {
            ADD_FAILURE() << list().fileName << ":" << after.number << ": "
                          << inQuotes(after.fields[0]) << " must come before "
                          << inQuotes(before.fields[0]) << " on line " << before.number
                          << "\n  row " << before.number << ": " << shown(before.text) << "\n  row "
                          << after.number << ": " << shown(after.text);
            break;
        }
    }
}

TEST_P(NameListTest, LanguageIsFromDeclaredList) {
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        if (!allowedLanguages().contains(row->fields[1])) {
            faults.add(*row,
                       "language " + inQuotes(row->fields[1]) + " is not on the declared list");
        }
    }
}

TEST_P(NameListTest, MeaningIsPresentAndShort) {
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        const std::size_t length = decoded(row->fields[2]).size();
        // An empty field becomes NULL in the database and would show a blank
        // after "解释：".
        if (length == 0) {
            faults.add(*row, "empty meaning");
        } else if (length >= kMeanLengthLimit) {
            faults.add(*row, "meaning has " + std::to_string(length) +
                                 " characters; it must have fewer than " +
                                 std::to_string(kMeanLengthLimit));
        }
    }
}

TEST_P(NameListTest, ChineseFieldsUseSimplifiedCharacters) {
    const auto& traditional = traditionalCharacters();
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        for (std::size_t column : {1, 2}) {
            for (char32_t cp : decoded(row->fields[column])) {
                if (const auto found = traditional.find(cp); found != traditional.end()) {
                    faults.add(*row, "traditional character " + encodeUtf8(cp) +
                                         " (simplified: " + encodeUtf8(found->second) + ")");
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Renderings, roots and the lists' companions
// ---------------------------------------------------------------------------

bool isHan(char32_t cp) {
    return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF);
}

bool isLatinLetter(char32_t cp) {
    // Full-width letters are Latin letters too, only typed with a Chinese input method.
    return latinLetter(cp).has_value() || (cp >= 0xFF21 && cp <= 0xFF3A) ||
           (cp >= 0xFF41 && cp <= 0xFF5A);
}

// A rendering is Chinese characters, with the middle dot between parts.
bool isRendering(const std::u32string& text) {
    if (text.empty())
        return false;
    for (char32_t cp : text) {
        if (!isHan(cp) && cp != U'·')
            return false;
    }
    return true;
}

// The name's Chinese rendering: what the meaning ends with, in full-width
// brackets.
std::optional<std::u32string> renderingOf(const std::u32string& mean) {
    if (mean.empty() || mean.back() != U'）')
        return std::nullopt;
    const auto open = mean.rfind(U'（');
    if (open == std::u32string::npos)
        return std::nullopt;
    std::u32string inside = mean.substr(open + 1, mean.size() - open - 2);
    if (!isRendering(inside))
        return std::nullopt;
    return inside;
}

// A derived form says so first: "<root's rendering>的<relation>，…", the
// relation one of 昵称, 变体, 女性形式, 男性形式 or "<language>形式"
// (克里斯托弗的昵称，…; 约翰的爱尔兰语形式，…). Returns the root's rendering.
std::optional<std::u32string> derivedFrom(const std::u32string& mean) {
    const auto of = mean.find(U'的');
    const auto comma = mean.find(U'，');
    if (of == std::u32string::npos || comma == std::u32string::npos || comma < of)
        return std::nullopt;
    const std::u32string root = mean.substr(0, of);
    const std::u32string relation = mean.substr(of + 1, comma - of - 1);
    if (!isRendering(root))
        return std::nullopt;
    static const std::set<std::u32string> kRelations = {U"昵称", U"变体", U"女性形式", U"男性形式"};
    if (kRelations.contains(relation))
        return root;
    const std::u32string suffix = U"形式";
    if (relation.size() > suffix.size() && relation.ends_with(suffix)) {
        const std::u32string language = relation.substr(0, relation.size() - suffix.size());
        if (allowedLanguages().contains(utf8(language)))
            return root;
    }
    return std::nullopt;
}

// What a meaning says after naming its root or its source: the sense
// (意为…, 可能意为…), or that the references know none, and then something
// still (含义不详，常被解作…). A tail with nothing after it says nothing.
bool saysSomething(const std::u32string& text, bool unknownAllowed) {
    static const std::u32string kSenses[] = {U"意为", U"可能意为"};
    static const std::u32string kUnknown[] = {U"含义不详，", U"词源不详，"};
    for (const auto& start : kSenses) {
        if (text.starts_with(start) && text.size() > start.size())
            return true;
    }
    for (const auto& start : kUnknown) {
        if (unknownAllowed && text.starts_with(start) && text.size() > start.size())
            return true;
    }
    return false;
}

// The meanings read alike from row to row, so a chooser finds the sense at
// once and nothing that merely names a kind ("源自罗马氏族名"). A root says
// 意为…, 可能意为…, 源自<source>，意为… (or 可能意为…), 含义不详，… or
// 词源不详，…; a derived form names its root (DerivedFrom) and goes on with
// 意为…, 可能意为…, 含义不详，… or 词源不详，….
bool startsInAnAllowedForm(const std::u32string& mean) {
    const auto open = mean.rfind(U'（');
    const std::u32string body = mean.substr(0, open);
    const auto comma = body.find(U'，');
    const std::u32string afterComma =
        comma == std::u32string::npos ? std::u32string() : body.substr(comma + 1);
    if (derivedFrom(mean))
        return saysSomething(afterComma, true);
    const std::u32string from = U"源自";
    if (body.starts_with(from) && comma != std::u32string::npos && comma > from.size())
        return saysSomething(afterComma, false);
    return saysSomething(body, true);
}

// A companion file of the lists: a header line, then tab-separated rows, read as
// enamedb reads a TSV file (an empty field is an empty string here).
struct CompanionRow {
    std::size_t line = 0;
    std::vector<std::string> fields;
};

std::vector<CompanionRow> readCompanion(const std::string& fileName) {
    std::vector<CompanionRow> rows;
    const enamedb::TsvFile tsv =
        enamedb::readTsvFile(std::filesystem::path(ENAME_DATA_DIR) / fileName);
    for (const enamedb::TsvRecord& record : tsv.records) {
        CompanionRow row{record.line, {}};
        for (const auto& field : record.fields)
            row.fields.push_back(field.value_or(std::string()));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every rendering of a row in either list, and of the roots declared outside
// them (outside-roots.tsv: rendering, language, note), with the labels it
// carries.
const std::map<std::u32string, std::set<std::string>>& labelsByRendering() {
    static const std::map<std::u32string, std::set<std::string>> labels = [] {
        std::map<std::u32string, std::set<std::string>> out;
        for (const char* file : {"enamem.tsv", "enamef.tsv"}) {
            for (const Line* row : load(file).wellFormedRows()) {
                if (const auto rendering = renderingOf(decoded(row->fields[2])))
                    out[*rendering].insert(row->fields[1]);
            }
        }
        for (const auto& [line, fields] : readCompanion("outside-roots.tsv")) {
            if (fields.size() >= 2)
                out[decoded(fields[0])].insert(fields[1]);
        }
        return out;
    }();
    return labels;
}

// A surname made from a personal name names that name's rendering:
// 源自姓氏，意为威尔之子… (or 的后人…; 源自爱尔兰姓氏，… alike) or
// 源自威廉的姓氏，…. Returns the personal name's rendering. A surname from a
// word (源自姓氏，意为管家之子) names no root: a phrase written wholly in the
// characters of the lists' renderings is taken for a name, any other for
// words, and a language (源自盖尔语的姓氏) is never a name.
std::optional<std::u32string> surnameFrom(const std::u32string& mean) {
    static const std::set<char32_t> renderingCharacters = [] {
        std::set<char32_t> out;
        for (const auto& [rendering, labels] : labelsByRendering())
            out.insert(rendering.begin(), rendering.end());
        return out;
    }();
    const auto comma = mean.find(U'，');
    if (!mean.starts_with(U"源自") || comma == std::u32string::npos)
        return std::nullopt;
    const std::u32string source = mean.substr(2, comma - 2);
    std::u32string named;
    if (source.ends_with(U"的姓氏")) {
        named = source.substr(0, source.size() - 3);
    } else if (source.ends_with(U"姓氏")) {
        const std::u32string rest = mean.substr(comma + 1);
        if (!rest.starts_with(U"意为"))
            return std::nullopt;
        for (const std::u32string ending : {U"之子", U"的后人"}) {
            const auto end = rest.find(ending);
            if (end != std::u32string::npos && (named.empty() || end - 2 < named.size()))
                named = rest.substr(2, end - 2);
        }
    }
    if (named.empty() || !isRendering(named) || named.ends_with(U'语'))
        return std::nullopt;
    for (char32_t cp : named) {
        if (!renderingCharacters.contains(cp))
            return std::nullopt;
    }
    return named;
}

std::string otherList(const std::string& fileName) {
    return fileName == "enamem.tsv" ? "enamef.tsv" : "enamem.tsv";
}

// Birth counts (popularity.tsv for our users' generation, 1985-2005;
// popularity-1945-1964.tsv for their parents'), looked up as the build's
// arrangement looks them up.
const enamedb::NamePopularity& birthsIn(const std::string& fileName) {
    static std::map<std::string, enamedb::NamePopularity> cache;
    auto found = cache.find(fileName);
    if (found == cache.end()) {
        const std::string file = (std::filesystem::path(ENAME_DATA_DIR) / fileName).string();
        found = cache
                    .emplace(fileName,
                             enamedb::NamePopularity::fromTsv(enamedb::readTsvFile(file), file))
                    .first;
    }
    return found->second;
}

const enamedb::NamePopularity& births() {
    return birthsIn("popularity.tsv");
}

const enamedb::NamePopularity& parentsBirths() {
    return birthsIn("popularity-1945-1964.tsv");
}

enamedb::Sex sexOf(const std::string& fileName) {
    return fileName == "enamem.tsv" ? enamedb::Sex::Male : enamedb::Sex::Female;
}

// avoided-renderings.tsv (rendering, kind, what it is taken for): renderings
// a Chinese reader takes for something other than a given name, so that the
// name reads as a nickname after it: a place (Sydney 西德妮, not the city
// 悉尼), a person, historical or famous now (科比, 杰伦), a character of a
// book, film, cartoon or game (赫敏, 安柏), a brand or product (戴尔), an
// event. Each given name has another standard rendering, or is left out.
constexpr std::string_view kAvoidedKinds = "place person character brand event";

const std::map<std::u32string, std::string>& avoidedRenderings() {
    static const std::map<std::u32string, std::string> avoided = [] {
        std::map<std::u32string, std::string> out;
        for (const auto& [line, fields] : readCompanion("avoided-renderings.tsv")) {
            const auto kinds = splitOn(kAvoidedKinds, ' ');
            const auto rendering = fields.empty() ? std::nullopt : decodeUtf8(fields[0]);
            if (fields.size() != 3 || !rendering || !isRendering(*rendering) ||
                std::find(kinds.begin(), kinds.end(), fields[1]) == kinds.end())
                throw std::logic_error("avoided-renderings.tsv:" + std::to_string(line) +
                                       ": expected a rendering, a kind (" +
                                       std::string(kAvoidedKinds) + ") and a note");
            out.emplace(*rendering, fields[2]);
        }
        return out;
    }();
    return avoided;
}

// The classics kept: names that are dated by their counts but lasting, listed
// in README.md under "Classics kept" as "- `enamem`: Arthur, Charles, …", the
// item going on over indented lines.
std::set<std::string> classicsKept(const std::string& table) {
    const std::string prefix = "- `" + table + "`: ";
    std::string item;
    bool inSection = false;
    bool inItem = false;
    for (const Line& line : load("README.md").lines) {
        if (line.text.starts_with("#"))
            inSection = line.text.ends_with(" Classics kept");
        inItem =
            inSection && (line.text.starts_with(prefix) || (inItem && line.text.starts_with(" ")));
        if (inItem)
            item += line.text.substr(line.text.starts_with(prefix) ? prefix.size() : 0) + " ";
    }
    std::set<std::string> names;
    for (std::string_view name : splitOn(item, ',')) {
        while (name.starts_with(' '))
            name.remove_prefix(1);
        while (name.ends_with(' ') || name.ends_with('.'))
            name.remove_suffix(1);
        if (!name.empty())
            names.emplace(name);
    }
    return names;
}

TEST_P(NameListTest, ChineseFieldsHaveNoLatinLetters) {
    // A user reads the origin and meaning in Chinese; a Latin name in them
    // ("Christopher的昵称") points at a row the user may never see.
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        for (std::size_t column : {1, 2}) {
            for (char32_t cp : decoded(row->fields[column])) {
                if (isLatinLetter(cp)) {
                    faults.add(*row, "Latin letter " + encodeUtf8(cp) + " in " +
                                         (column == 1 ? "language" : "mean"));
                    break;
                }
            }
        }
    }
}

TEST_P(NameListTest, MeaningEndsWithTheNamesRendering) {
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        if (!renderingOf(decoded(row->fields[2])))
            faults.add(*row, "the meaning does not end with the name's rendering, as （艾丹）");
    }
}

TEST_P(NameListTest, DerivedFormsNameARootWithTheSameLabel) {
    // One labelling policy: a diminutive, variant or other form takes its
    // root's language, and names a root the reader can find. So does a surname
    // made from a personal name (Wilson, from Will, 日耳曼语 as William): one
    // kind, one label, whatever language the surname was formed in.
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        const std::u32string mean = decoded(row->fields[2]);
        auto root = derivedFrom(mean);
        if (!root)
            root = surnameFrom(mean);
        if (!root)
            continue;
        const std::string rootText = utf8(*root);
        const auto found = labelsByRendering().find(*root);
        if (found == labelsByRendering().end()) {
            faults.add(*row, "names the root " + rootText +
                                 ", which is no row's rendering nor in outside-roots.tsv");
        } else if (!found->second.contains(row->fields[1])) {
            std::string labels;
            for (const auto& label : found->second)
                labels += (labels.empty() ? "" : ", ") + label;
            faults.add(*row, "labelled " + row->fields[1] + " but its root " + rootText + " is " +
                                 labels);
        }
    }
}

TEST_P(NameListTest, RenderingIsNotOfSomethingElse) {
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        const auto rendering = renderingOf(decoded(row->fields[2]));
        if (!rendering)
            continue;
        if (const auto found = avoidedRenderings().find(*rendering);
            found != avoidedRenderings().end())
            faults.add(*row, "the rendering " + utf8(*rendering) + " reads as " + found->second +
                                 " (avoided-renderings.tsv)");
    }
}

TEST_P(NameListTest, NameOnlyInThisListHasARenderingOfItsOwn) {
    // 男女有别: Justine is not rendered 贾斯汀 like Justin. A name that stands in
    // both lists may share its rendering; any other must not take the
    // rendering of a different name of the other sex.
    std::set<std::string> names;
    for (const Line* row : list().wellFormedRows())
        names.insert(row->fields[0]);
    std::set<std::u32string> shared;
    for (std::string_view word : splitOn(kRenderingsOfBothSexes, ' '))
        shared.insert(decoded(word));
    // The renderings of names only of the other sex.
    std::map<std::u32string, std::string> otherRenderings;
    std::set<std::string> otherNames;
    for (const Line* row : load(otherList(list().fileName)).wellFormedRows()) {
        otherNames.insert(row->fields[0]);
        const auto rendering = renderingOf(decoded(row->fields[2]));
        if (rendering && !names.contains(row->fields[0]) && !shared.contains(*rendering))
            otherRenderings.emplace(*rendering, row->fields[0]);
    }
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        if (otherNames.contains(row->fields[0]))
            continue;
        const auto rendering = renderingOf(decoded(row->fields[2]));
        if (!rendering)
            continue;
        if (const auto found = otherRenderings.find(*rendering); found != otherRenderings.end())
            faults.add(*row, "has the rendering of " + found->second + " in " +
                                 otherList(list().fileName));
    }
}

TEST_P(NameListTest, HoldsNoLeftOutName) {
    // left-out.tsv: name, the list it must stay out of (enamem, enamef or
    // both), the kind of unfitness and why.
    const std::string table = list().fileName.substr(0, list().fileName.find('.'));
    std::map<std::string, std::string> leftOut;
    for (const auto& [line, fields] : readCompanion("left-out.tsv")) {
        ASSERT_GE(fields.size(), 3u) << "left-out.tsv: " << fields[0];
        if (fields[1] == table || fields[1] == "both")
            leftOut.emplace(fields[0], fields[2]);
    }
    ASSERT_FALSE(leftOut.empty()) << "left-out.tsv names nothing for " << table;
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        if (const auto found = leftOut.find(row->fields[0]); found != leftOut.end())
            faults.add(*row, "left out as " + found->second + " (left-out.tsv)");
    }
}

TEST_P(NameListTest, NameIsBorneByThisSex) {
    // A name stands in the list of the sex that bears it: in the other one too
    // only when this sex has at least a quarter of the counted births.
    using enamedb::Sex;
    const bool male = list().fileName == "enamem.tsv";
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        const auto mine = births().births(row->fields[0], male ? Sex::Male : Sex::Female);
        const auto theirs = births().births(row->fields[0], male ? Sex::Female : Sex::Male);
        if (theirs > 0 && mine * 4 < mine + theirs) {
            faults.add(*row, "given to " + std::to_string(mine) + " children of this sex and " +
                                 std::to_string(theirs) + " of the other (popularity.tsv)");
        }
    }
}

TEST_P(NameListTest, RenderingIsSharedOnlyByCommonSpellings) {
    // One sound, one row: a user who sees 菲利普 twice in a screen sees a list
    // padded with spellings. Two names may share a rendering only when both
    // are common spellings among our users.
    const enamedb::Sex sex = sexOf(list().fileName);
    std::map<std::u32string, std::vector<const Line*>> byRendering;
    for (const Line* row : list().wellFormedRows()) {
        if (const auto rendering = renderingOf(decoded(row->fields[2])))
            byRendering[*rendering].push_back(row);
    }
    Faults faults(list());
    for (const auto& [rendering, rows] : byRendering) {
        if (rows.size() < 2)
            continue;
        bool allCommon = true;
        std::string names;
        for (const Line* row : rows) {
            allCommon = allCommon && births().births(row->fields[0], sex) >= kCommonBirths;
            names += (names.empty() ? "" : ", ") + row->fields[0] + " (" +
                     std::to_string(births().births(row->fields[0], sex)) + ")";
        }
        if (allCommon)
            continue;
        for (const Line* row : rows) {
            faults.add(*row, "shares the rendering " + utf8(rendering) + " with " + names +
                                 "; only names of " + std::to_string(kCommonBirths) +
                                 " births or more each may (popularity.tsv)");
        }
    }
}

TEST_P(NameListTest, MeaningStartsInAnAllowedForm) {
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        if (!startsInAnAllowedForm(decoded(row->fields[2])))
            faults.add(*row, "the meaning starts in none of the allowed forms (意为…, 可能意为…, "
                             "源自…，意为…, 含义不详，…, 词源不详，…, <root>的昵称，意为…)");
    }
}

TEST_P(NameListTest, DatedNameIsAKeptClassic) {
    // A name our users' parents bore far more often than our users do reads as
    // a parent's name to them; it stays only as a lasting classic, listed in
    // README.md under "Classics kept".
    const enamedb::Sex sex = sexOf(list().fileName);
    const std::string table = list().fileName.substr(0, list().fileName.find('.'));
    const std::set<std::string> classics = classicsKept(table);
    Faults faults(list());
    for (const Line* row : list().wellFormedRows()) {
        const auto now = births().births(row->fields[0], sex);
        const auto then = parentsBirths().births(row->fields[0], sex);
        if (now * kDatedRatio < then && !classics.contains(row->fields[0])) {
            faults.add(*row, "dated: " + std::to_string(now) + " births in 1985-2005 against " +
                                 std::to_string(then) +
                                 " in 1945-1964, and not among the classics kept (README.md)");
        }
    }
}

// The readers of the meaning forms, on the wordings the lists have held: a
// check that let one of these through would pass a list that breaks the rule.
TEST(MeaningForms, AreReadAsTheRulesSay) {
    struct Case {
        const char* mean;
        bool allowed;
        const char* surnameRoot; // the personal name a surname is made from, or ""
    };
    const Case cases[] = {
        {"意为崇高的（亚伦）", true, ""},
        {"可能意为小岩石（艾伦）", true, ""},
        {"源自古英语地名，意为灰色的草地（阿什莉）", true, ""},
        {"源自地名，可能意为山丘（希思）", true, ""},
        {"词源不详，可能意为光明（艾琳）", true, ""},
        {"克里斯托弗的昵称，意为基督的承载者（基特）", true, ""},
        {"约翰的爱尔兰语形式，意为神是仁慈的（肖恩）", true, ""},
        {"源自姓氏，意为威尔之子（威尔逊）", true, "威尔"},
        {"源自姓氏，意为休的后人（哈德森）", true, "休"},
        {"源自爱尔兰姓氏，意为欧文之子（鲍恩）", true, "欧文"},
        {"源自威廉的姓氏，意为坚定的保护者（威利斯）", true, "威廉"},
        {"源自姓氏，意为管家之子（格雷森）", true, ""},
        {"源自盖尔语的姓氏，意为英俊者（麦肯齐）", true, ""},
        {"源自罗马氏族名（托尼）", false, ""},
        {"现代名，由凯加后缀构成（凯拉）", false, ""},
        {"崇高的；高山（亚伦）", false, ""},
        {"意为（亚伦）", false, ""},
        {"含义不详，（亚伦）", false, ""},
        {"源自，意为高山（亚伦）", false, ""},
        {"源自姓氏，含义不详，常被解作山（达伦）", false, ""},
        {"艾琳的变体，源自伊芙琳，含义不明（艾琳）", false, ""},
        {"本杰明的昵称，右手之子（本）", false, ""},
    };
    for (const Case& c : cases) {
        const std::u32string mean = decoded(c.mean);
        EXPECT_EQ(startsInAnAllowedForm(mean), c.allowed) << c.mean;
        const auto root = surnameFrom(mean);
        EXPECT_EQ(root ? utf8(*root) : std::string(), c.surnameRoot) << c.mean;
    }
}

TEST(NameListsTogether, FemaleRowHasAWomansRenderingOfItsOwn) {
    // 男女有别: a name in both lists is rendered for a woman in enamef (Taylor:
    // 泰勒 for a man, a woman's rendering for a woman), never with the male
    // row's characters.
    std::map<std::string, std::u32string> male;
    for (const Line* row : load("enamem.tsv").wellFormedRows()) {
        if (const auto rendering = renderingOf(decoded(row->fields[2])))
            male.emplace(row->fields[0], *rendering);
    }
    const NameList& female = load("enamef.tsv");
    ASSERT_TRUE(female.opened && !male.empty()) << "cannot read both lists";
    Faults faults(female);
    for (const Line* row : female.wellFormedRows()) {
        const auto rendering = renderingOf(decoded(row->fields[2]));
        if (const auto found = male.find(row->fields[0]);
            rendering && found != male.end() && found->second == *rendering)
            faults.add(*row, "has the rendering of the male " + row->fields[0] +
                                 " in enamem.tsv; a woman's is written in women's characters");
    }
}

INSTANTIATE_TEST_SUITE_P(
    NameLists, NameListTest, ::testing::Values("enamem.tsv", "enamef.tsv"),
    [](const ::testing::TestParamInfo<const char*>& paramInfo) {
        // "enamem.tsv" -> "enamem": test names must be alphanumeric.
        return std::string(paramInfo.param).substr(0, std::string_view(paramInfo.param).find('.'));
    });

} // namespace
