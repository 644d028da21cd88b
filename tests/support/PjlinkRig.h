#pragma once

#include <QString>

class TestProjector;

// Loopback test projectors for the connection tests.
namespace PjlinkRig {

// Starts the projector on the first 127.0.<subnet>.N:4352, N from `first` to `last`, that is
// free (other test programs may hold some). Returns the address, or an empty text.
QString startOnLoopback(TestProjector &projector, int first, int last = 254, int subnet = 0);

} // namespace PjlinkRig
