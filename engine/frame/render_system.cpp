/*
 * Gathers what the camera sees into a draw list, sprites first and then particles, and passes over
 * objects of any other scene, since the two All() lists are not tied to the engine being drawn.
 */
#include "engine/frame/render_system.h"

#include "engine/render/particle_system.h"
#include "engine/render/pixel_mapping.h"
#include "engine/render/sprite_renderer.h"

namespace sv {

void RenderSystem::AppendWorld(Engine& engine, DrawList& list) {
  PixelMapping mapping = PixelMapping::ForCamera(engine.camera);
  Rect target{0, 0, engine.camera.screenSize.x, engine.camera.screenSize.y};
  Scene* scene = &engine.scene();
  for (SpriteRenderer* r : SpriteRenderer::All()) {
    if (&r->scene() != scene || !r->IsVisible()) continue;
    r->AppendTo(list, mapping, target);
  }
  for (ParticleSystem* p : ParticleSystem::All()) {
    if (&p->scene() != scene || !p->IsActiveAndEnabled()) continue;
    p->AppendTo(list, mapping, target);
  }
}

}  // namespace sv
