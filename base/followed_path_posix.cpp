#include "base/followed_path.h"

#include "base/link_rule.h"
#include "base/quoted_input.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace base {

namespace {

// The kernel's own bound on the links one lookup follows.
constexpr int kMaxLinksFollowed = 40;

[[noreturn]] void throwErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

FileDescriptor openFolder(int folder, const std::string& name) {
    return FileDescriptor(
        ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The names of a path, in order. A path that ends in a slash names a folder; "." stands last for
// it, as for a path that is "." itself. Other "." names are no step and are left out.
std::deque<std::string> namesOf(const std::string& path) {
    std::deque<std::string> names;
    std::size_t at = 0;
    while (at <= path.size()) {
        const auto slash = std::min(path.find('/', at), path.size());
        std::string name = path.substr(at, slash - at);
        if (!name.empty() && name != ".")
            names.push_back(std::move(name));
        at = slash + 1;
    }
    if (names.empty() || path.ends_with('/') || path.ends_with("/.") || path == ".")
        names.push_back(".");
    return names;
}

std::string readLink(int folder, const std::string& name, const std::string& shownLink) {
    std::string target(PATH_MAX, '\0');
    const auto length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0)
        throwErrno(errno, "cannot read the link " + shownInput(shownLink));
    if (static_cast<std::size_t>(length) == target.size())
        throwErrno(ENAMETOOLONG, "cannot read the link " + shownInput(shownLink));
    target.resize(static_cast<std::size_t>(length));
    // The kernel takes an empty link for one that leads nowhere.
    if (target.empty())
        throwErrno(ENOENT, "cannot follow the link " + shownInput(shownLink));
    return target;
}

void checkFollowed(int folder, const struct stat& link, const std::filesystem::path& path,
                   const std::string& linkPath) {
    struct stat folderStatus = {};
    if (::fstat(folder, &folderStatus) != 0)
        throwErrno(errno, "cannot look at the folder of " + shownInput(linkPath));
    if (kernelFollows(folderStatus, link, ::geteuid()))
        return;
    const std::string given = shownInput(path.string());
    const std::string where = linkPath == path.string()
                                  ? given + ": is a link"
                                  : given + ": leads through " + shownInput(linkPath) + ", a link";
    throw LinkNotFollowed(where + " in a sticky folder anyone may write to, owned by user " +
                          std::to_string(link.st_uid) +
                          ", neither you nor the folder's owner, so it is not followed; it was "
                          "left as it was");
}

} // namespace

FollowedPath followPath(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.empty())
        throwErrno(ENOENT, "cannot look at an empty path");
    // As the kernel refuses a path it is given, before it looks at any of its names.
    if (text.size() >= PATH_MAX)
        throwErrno(ENAMETOOLONG, "cannot look at " + shownInput(text));
    const bool absolute = text.front() == '/';
    FollowedPath result{openFolder(AT_FDCWD, absolute ? "/" : "."), {}, absolute ? "/" : "", false};
    if (!result.folder.isOpen())
        throwErrno(errno, "cannot look at the folder of " + shownInput(text));
    std::deque<std::string> names = namesOf(text);
    int followed = 0;
    while (true) {
        std::string name = std::move(names.front());
        names.pop_front();
        const std::string here = joined(result.shown, name);
        struct stat status = {};
        if (!names.empty()) {
            // A folder on the way, entered when it is one and not a link to one.
            FileDescriptor next = openFolder(result.folder.get(), name);
            if (next.isOpen()) {
                result.folder = std::move(next);
                result.shown = here;
                continue;
            }
            const int error = errno;
            if (error != ENOTDIR && error != ELOOP)
                throwErrno(error, "cannot look at " + shownInput(here));
            if (::fstatat(result.folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                throwErrno(errno, "cannot look at " + shownInput(here));
            if (!S_ISLNK(status.st_mode))
                throwErrno(ENOTDIR, "cannot look at " + shownInput(here));
        } else {
            if (::fstatat(result.folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    throwErrno(errno, "cannot look at " + shownInput(here));
                status.st_mode = 0;
            }
            if (!S_ISLNK(status.st_mode)) {
                result.name = std::move(name);
                result.shown = here;
                return result;
            }
        }
        checkFollowed(result.folder.get(), status, path, here);
        if (++followed > kMaxLinksFollowed)
            throwErrno(ELOOP, "cannot follow the links of " + shownInput(text));
        const std::string target = readLink(result.folder.get(), name, here);
        result.throughLinks = true;
        // A relative link is relative to the folder that holds it, which is where we stand.
        if (target.front() == '/') {
            result.folder = openFolder(AT_FDCWD, "/");
            result.shown = "/";
            if (!result.folder.isOpen())
                throwErrno(errno, "cannot look at /");
        }
        std::deque<std::string> targetNames = namesOf(target);
        names.insert(names.begin(), targetNames.begin(), targetNames.end());
    }
}

} // namespace base
