// The handheld's own small runtime: what the loader's entry points need before the program runs.
#pragma once

namespace handheld {

// Runs the static constructors the linker gathered, in their order, once.
void RunStaticConstructors();

}  // namespace handheld
