// The meshes and quads that start-up makes and shutdown releases, each group in its fixed order.
#pragma once

// The four gem meshes: Red2, Green3, Blue2, Yellow2. A failed load leaves an empty record.
void LoadGemMeshes();
// The button's hit triangles, then the five quads with their pictures: button, lit button, gem
// icon, heads-up bar, heads-up marker.
void CreateQuads();
// Release in shutdown order; the records are left empty.
void DeleteGemMeshes();
void DeleteQuads();
