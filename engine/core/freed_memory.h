#pragma once
// Hands memory the process has freed back to the system. The C library keeps freed heap
// for reuse, so what a scene change lets go (the old scene, textures' CPU copies once the
// GPU holds them) would otherwise stay resident for the rest of the run.
namespace engine {

// A millisecond or two: call it at a pause such as the frame after a scene change.
void returnFreedMemory();

}  // namespace engine
