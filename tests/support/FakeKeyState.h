#pragma once

#include "panel/KeyStateSource.h"

// Keys held as the test says, whatever key events the panel sees.
class FakeKeyState final : public KeyStateSource
{
public:
    KeyChain::KeySet held;
    KeyChain::KeySet heldKeys() const override { return held; }
};
