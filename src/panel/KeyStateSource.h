#pragma once

#include "panel/KeyChain.h"

#include <memory>

// Which table keys are physically held down at this moment; the panel asks on every key press.
class KeyStateSource
{
public:
    virtual ~KeyStateSource() = default;

    virtual KeyChain::KeySet heldKeys() const = 0;
    bool isHeld(KeyChain::Key key) const { return heldKeys().test(static_cast<size_t>(key)); }

    // What the panel sees of the keyboard. A source that reads the keyboard itself has no use
    // for it.
    virtual void pressed(KeyChain::Key) {}
    virtual void released(KeyChain::Key) {}
    // The keyboard went elsewhere (a menu, a dialog, another window): releases are not seen now.
    virtual void keyboardLost() {}

    // On X11 the server's own keyboard state; elsewhere the keys seen by the panel.
    static std::unique_ptr<KeyStateSource> forPlatform();
    // The server's keyboard state; null when the application does not run on X11.
    static std::unique_ptr<KeyStateSource> x11();
};

// The keys pressed on the panel and not released there since. A key let go while the panel
// did not have the keyboard is never seen going up, so losing the keyboard forgets them all.
class TrackedKeys final : public KeyStateSource
{
public:
    KeyChain::KeySet heldKeys() const override { return m_held; }
    void pressed(KeyChain::Key key) override { m_held.set(static_cast<size_t>(key)); }
    void released(KeyChain::Key key) override { m_held.reset(static_cast<size_t>(key)); }
    void keyboardLost() override { m_held.reset(); }

private:
    KeyChain::KeySet m_held;
};
