// Drawing a posed vbmModel as textured triangles through the engine's batch.
#include "engine/core/c_vorn.h"
#include "engine/draw/batch_types.h"
#include "engine/model/vbm_model.h"

void vbmModel::Render(float time) {
  Animate(time);
  if (!m_engine) return;
  bool skinned = false;
  for (const vbmGroup& group : m_groups) {
    vornTexture* tex = m_materials[group.material].texture;
    const size_t total = group.faces.size();
    size_t done = 0;
    // A group larger than one batch goes out in several.
    do {
      int room = 0;
      vornVertex* out = m_engine->OpenBatch(VORN_BATCH_TRIANGLES, tex, ALPHABLEND | ZWRITE, &room);
      if (!out || room <= 0) break;
      if (!skinned) {
        // Each vertex once per draw, however many faces share it.
        m_skinned.resize(m_vertices.size());
        for (size_t i = 0; i < m_vertices.size(); ++i) SkinVertex(m_vertices[i], m_skinned[i]);
        skinned = true;
      }
      const size_t n = total - done < static_cast<size_t>(room) ? total - done : static_cast<size_t>(room);
      for (size_t i = 0; i < n; ++i) {
        const vbmFace& face = m_faces[group.faces[done + i]];
        for (int c = 0; c < 3; ++c) {
          const vornVec3& p = m_skinned[face.vertices[c]];
          *out++ = vornVertex{p.x, p.y, p.z, m_color, face.u[c], face.v[c]};
        }
      }
      m_engine->CloseBatch(static_cast<int>(n));
      done += n;
    } while (done < total);
  }
}
