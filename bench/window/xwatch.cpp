// Starts a program and watches the X server for its window, without polling: the time from the
// start to the window's MapNotify and to the first drawing into it (a DAMAGE notification).
//
// Usage: xwatch <program> [arguments...]
// Prints "<pid> <window> <ms to MapNotify> <ms to first Damage>" once both have happened and exits,
// leaving the program running with its output sent to /dev/null. Exits with 1 when the program
// ends first or nothing shows within 30 s.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "xwatch: %s\n", why);
    std::exit(1);
}

template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto reply = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    if (!reply) fail("cannot intern an atom");
    return reply->atom;
}

// The pid a window's client put in _NET_WM_PID, or -1.
long windowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmPid) {
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return -1;
    return long(*static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())));
}

pid_t start(char** argv) {
    const pid_t pid = fork();
    if (pid < 0) fail("cannot fork");
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) fail("usage: xwatch <program> [arguments...]");
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (const int error = xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xwatch: cannot open the display (xcb error %d)\n", error);
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) fail("the X server has no DAMAGE extension");
    owned(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");

    // New top-level windows and their mapping; with no window manager they are the root's children.
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (auto* error = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &events))) {
        std::free(error);
        fail("cannot watch the root window");
    }

    const Clock::time_point started = Clock::now();
    const pid_t pid = start(argv + 1);
    xcb_window_t window = XCB_NONE;
    double mappedMs = -1, damagedMs = -1;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (damagedMs < 0) {
        if (msSince(started) > 30000) fail("no window within 30 s");
        if (waitpid(pid, nullptr, WNOHANG) == pid) fail("the program ended before it drew");
        poll(&fd, 1, 100);
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            const auto event = owned(raw);
            const double at = msSince(started);
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation, so no drawing after the mapping can slip by.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(raw);
                xcb_damage_create(c, xcb_generate_id(c), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            } else if (type == XCB_MAP_NOTIFY && window == XCB_NONE) {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(raw);
                if (windowPid(c, mapped->window, netWmPid) == pid) {
                    window = mapped->window;
                    mappedMs = at;
                }
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && window != XCB_NONE) {
                const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(raw);
                if (damaged->drawable == window) damagedMs = at;
            }
        }
        if (xcb_connection_has_error(c)) fail("lost the display");
    }
    std::printf("%d %u %.1f %.1f\n", int(pid), unsigned(window), mappedMs, damagedMs);
    xcb_disconnect(c);
    return 0;
}
