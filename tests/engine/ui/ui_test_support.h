#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_event_system.h"

namespace sv::uitest {

inline void ExpectRect(const Rect& got, const Rect& want, float tolerance = 1e-2f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.w, want.w, tolerance);
  EXPECT_NEAR(got.h, want.h, tolerance);
}

// Exact, simple metrics: letters 0.5 em, spaces 0.25 em, "AV" kerned by -0.1 em; ascent 0.8,
// descent 0.2, line height 1.2. Glyph pictures come from texture 7, one em square per glyph.
class FakeFont : public Font {
 public:
  float Advance(char32_t c, float size) const override {
    if (c == ' ') return 0.25f * size;
    return 0.5f * size;
  }
  float Kerning(char32_t a, char32_t b, float size) const override {
    return a == 'A' && b == 'V' ? -0.1f * size : 0;
  }
  float Ascent(float size) const override { return 0.8f * size; }
  float Descent(float size) const override { return 0.2f * size; }
  float LineHeight(float size) const override { return 1.2f * size; }
  bool Glyph(char32_t c, float pixelSize, GlyphImage& out) override {
    lastPixelSize = pixelSize;
    if (c == ' ') return false;
    out.texture = 7;
    out.uv = {0, 0, 0.1f, 0.1f};
    out.box = {0, -0.2f, 0.5f, 1.0f};
    return true;
  }
  float lastPixelSize = 0;
};

// An engine with a window of the given size and the event system in its frame.
struct UiWorld {
  explicit UiWorld(Vec2 window = {1920, 1080}) : engine(Config(window)) {
    engine.AddSystem(&events);
  }
  ~UiWorld() { engine.RemoveSystem(&events); }

  static EngineConfig Config(Vec2 window) {
    EngineConfig c;
    c.screenSize = window;
    return c;
  }

  Screen* MakeScreen(const std::string& name, int sortOrder = 0) {
    GameObject* o = engine.scene().Create(name);
    auto* s = o->AddComponent<Screen>();
    s->sortOrder = sortOrder;
    return s;
  }

  // An element with a RectTransform centred at `pos` (reference px from the parent's centre).
  RectTransform* MakeRect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = engine.scene().Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }

  // A plain image that takes touches.
  Image* MakeImage(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = MakeRect(name, parent, pos, size);
    return rt->gameObject().AddComponent<Image>();
  }

  void Frame() { engine.Frame(1.0f / 60.0f); }
  void Down(Vec2 p) {
    engine.input.PressPointer(p);
    Frame();
  }
  void MoveTo(Vec2 p) {
    engine.input.MovePointer(p);
    Frame();
  }
  void Up(Vec2 p) {
    engine.input.ReleasePointer(p);
    Frame();
  }
  void Tap(Vec2 p) {
    Down(p);
    Up(p);
  }

  Engine engine;
  UiEventSystem events;
};

}  // namespace sv::uitest
