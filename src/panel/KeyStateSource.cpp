/*
 * Chooses where the held keys are read. On builds with XCB, and only when the application really
 * runs on X11, it asks the X server for its keymap; otherwise it falls back to TrackedKeys, which
 * knows only what the panel's own key events told it.
 */
#include "panel/KeyStateSource.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb) && defined(VANTRELL_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Asks the X server: it knows what is down even when the key went up in another window.
class X11Keys final : public KeyStateSource
{
public:
    explicit X11Keys(xcb_connection_t *connection) : m_connection(connection) {}

    KeyChain::KeySet heldKeys() const override
    {
        KeyChain::KeySet held;
        // The reply holds one bit per keycode, bit code % 8 of byte code / 8; keycode 116 is bit 4
        // of byte 14. The reply is allocated by xcb and freed with std::free.
        xcb_query_keymap_reply_t *reply =
            xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr);
        if (!reply)
            return held; // connection gone: nothing runs
        for (int k = 0; k < KeyChain::KeyCount; ++k) {
            const quint32 code = KeyChain::keycodeOf(static_cast<KeyChain::Key>(k));
            held[k] = (reply->keys[code / 8] >> (code % 8)) & 1u;
        }
        std::free(reply);
        return held;
    }

private:
    xcb_connection_t *m_connection;
};

} // namespace

std::unique_ptr<KeyStateSource> KeyStateSource::x11()
{
    // qGuiApp is null before the QGuiApplication exists; both that and a missing connection yield
    // null, so forPlatform falls back.
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11Keys>(x11->connection());
}

#else

std::unique_ptr<KeyStateSource> KeyStateSource::x11()
{
    return nullptr;
}

#endif

std::unique_ptr<KeyStateSource> KeyStateSource::forPlatform()
{
    if (auto server = x11())
        return server;
    return std::make_unique<TrackedKeys>();
}
