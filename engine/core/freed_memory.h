#pragma once
// Hands memory the process has freed back to the system. The C library keeps freed heap
// for reuse, so what a scene change lets go (the old scene, textures' CPU copies once the
// GPU holds them) would otherwise stay resident for the rest of the run.
namespace engine {

// A millisecond or two: call it at a pause such as the frame after a scene change.
void returnFreedMemory();

// For a process whose helper threads (a software rasteriser's, a decoder's) allocate little
// but would each get a heap of their own: one shared heap, and large blocks in mappings of
// their own that go back to the system when freed. Call it before any thread starts.
void keepHeapCompact();

}  // namespace engine
