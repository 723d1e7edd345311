// Giving freed heap memory back to the system. Depends on the C library only.
#pragma once

// Returns the pages of every freed heap block to the system. The C library keeps freed memory
// for later allocations; what start-up frees (file contents, decoded pictures, the glyphs'
// rasters, the GL driver's shader compilation) would otherwise stay resident for the whole
// session of a game that then sits on one screen.
void ReturnFreedMemory();
