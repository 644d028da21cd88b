#pragma once

// Registers the compiled-in pictures. The resource object sits in a static library, where the
// linker would drop it unless something refers to it; every window calls this first.
void loadResources();
