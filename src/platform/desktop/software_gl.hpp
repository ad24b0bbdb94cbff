#pragma once

namespace platform {

// Before the GL driver loads: where the reader has not chosen how many threads Mesa's software
// rasteriser draws with (LP_NUM_THREADS), one more than the cores this process may run on. The
// thread that bins a frame's triangles runs beside the drawing threads; with only as many of
// them as cores, one of them waits its turn on some frames, which then take half as long again.
// A GPU's driver reads nothing of it.
void chooseSoftwareRasteriserThreads();

}  // namespace platform
