// Sends a window the X events that the X server or a window manager would send it, for tests on
// X servers where no input can be faked: Xwayland on a compositor without input devices has no
// pointer to move, and its test extension cannot be used there.
//   send_x11_event click WINDOW X Y   a press and a release of the first mouse button at X, Y
//                                     (in the window's own coordinates)
//   send_x11_event close WINDOW       the window manager's close request (WM_DELETE_WINDOW), as
//                                     the close box of a frame sends it
// Exits with 1 and says why when the display or the window cannot be reached.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

int usage() {
    std::fputs("usage: send_x11_event click WINDOW X Y | close WINDOW\n", stderr);
    return 2;
}

std::optional<long> number(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0')
        return std::nullopt;
    return value;
}

bool sent(xcb_connection_t* connection, xcb_window_t window, const void* event, const char* what) {
    // An empty event mask sends the event to the client that made the window, whichever
    // events it selected: a client that reads the mouse through another extension still gets it.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(
        connection, false, window, XCB_EVENT_MASK_NO_EVENT, static_cast<const char*>(event));
    ReplyPointer<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
    if (error) {
        std::fprintf(stderr,
                     "send_x11_event: the %s could not be sent to window 0x%x (X error %d)\n", what,
                     window, error->error_code);
        return false;
    }
    return true;
}

std::optional<xcb_atom_t> atom(xcb_connection_t* connection, const char* name) {
    ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, false, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    if (!reply)
        return std::nullopt;
    return reply->atom;
}

bool click(xcb_connection_t* connection, xcb_window_t window, std::int16_t x, std::int16_t y) {
    ReplyPointer<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry) {
        std::fprintf(stderr, "send_x11_event: there is no window 0x%x\n", window);
        return false;
    }
    ReplyPointer<xcb_translate_coordinates_reply_t> onRoot(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, x, y), nullptr));
    if (!onRoot)
        return false;
    for (const bool press : {true, false}) {
        xcb_button_press_event_t event{};
        event.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        event.detail = 1;
        event.time = XCB_CURRENT_TIME;
        event.root = geometry->root;
        event.event = window;
        event.child = XCB_NONE;
        event.root_x = onRoot->dst_x;
        event.root_y = onRoot->dst_y;
        event.event_x = x;
        event.event_y = y;
        // The state is the one before the event: the button is down only at its release.
        event.state = press ? 0 : XCB_BUTTON_MASK_1;
        event.same_screen = 1;
        if (!sent(connection, window, &event, press ? "press" : "release"))
            return false;
    }
    return true;
}

bool close(xcb_connection_t* connection, xcb_window_t window) {
    const std::optional<xcb_atom_t> protocols = atom(connection, "WM_PROTOCOLS");
    const std::optional<xcb_atom_t> deleteWindow = atom(connection, "WM_DELETE_WINDOW");
    if (!protocols || !deleteWindow)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = *protocols;
    event.data.data32[0] = *deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    return sent(connection, window, &event, "close request");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    const std::optional<long> window = number(argv[2]);
    if (!window || *window <= 0 || *window > long(UINT32_MAX))
        return usage();

    Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get())) {
        std::fputs("send_x11_event: cannot open the display named by DISPLAY\n", stderr);
        return 1;
    }
    const auto target = static_cast<xcb_window_t>(*window);
    bool done = false;
    if (command == "click" && argc == 5) {
        const std::optional<long> x = number(argv[3]);
        const std::optional<long> y = number(argv[4]);
        if (!x || !y || *x < INT16_MIN || *x > INT16_MAX || *y < INT16_MIN || *y > INT16_MAX)
            return usage();
        done = click(connection.get(), target, static_cast<std::int16_t>(*x),
                     static_cast<std::int16_t>(*y));
    } else if (command == "close" && argc == 3) {
        done = close(connection.get(), target);
    } else {
        return usage();
    }
    return done && xcb_flush(connection.get()) > 0 ? 0 : 1;
}
