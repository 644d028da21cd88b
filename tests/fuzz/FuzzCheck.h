#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run with a crash, which libFuzzer records as a finding.
inline void require(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}
