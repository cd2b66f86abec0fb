#include "tests/support/layout_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace sv::testing {
namespace {

// Reference pixels a glyph may reach past an edge before it counts: rounding, not design.
constexpr float kSlack = 1;
// The art of every panel sprite keeps its frame lines within this many of its pixels from the
// edge, and its corner brackets within squares of this many pixels in each corner.
constexpr float kPanelFrame = 30;
constexpr float kPanelCorner = 96;
// Glyph pictures are measured at a large size, where their padding is a small fraction.
constexpr float kMeasurePixels = 192;
// Screens below an element that covers this much of the window (a veil) are not looked at for
// covered titles: they are dimmed behind a dialog on purpose.
constexpr float kVeilShare = 0.95f;
constexpr float kVeilAlpha = 0.3f;

struct Box {
  float x0, y0, x1, y1;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  float W() const { return x1 - x0; }
  float H() const { return y1 - y0; }
};

Box Intersect(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

std::string Path(const GameObject& object) {
  std::string path = object.name;
  for (const GameObject* p = object.transform.Parent(); p; p = p->transform.Parent())
    path = p->name + "/" + path;
  return path;
}

std::string Quote(const std::string& text) {
  std::string shown = text.size() > 60 ? text.substr(0, 57) + "..." : text;
  for (char& c : shown)
    if (c == '\n') c = ' ';
  return "\"" + shown + "\"";
}

std::string Fmt(float v) {
  std::ostringstream s;
  s << std::lround(v);
  return s.str();
}

// An element's rectangle in screen pixels.
Box ScreenBox(const GameObject& object) {
  UiNode node = UiLayout::NodeOf(object);
  Vec2 a = node.toScreen.Apply({node.rect.x, node.rect.y});
  Vec2 b = node.toScreen.Apply({node.rect.x + node.rect.w, node.rect.y + node.rect.h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The opacity groups above an object multiply into what is seen of it.
float GroupAlpha(const GameObject& object) {
  float alpha = 1;
  for (const GameObject* o = &object; o; o = o->transform.Parent())
    if (auto* group = o->GetComponent<CanvasGroup>()) alpha *= group->alpha;
  return alpha;
}

// Where a label's letters and pictures reach, in its element's units (y up, relative to the
// pivot); nothing for a label without any.
std::optional<Box> InkOf(const Text& text, const Rect& rect) {
  const TextLayout& laid = text.Layout();
  const FontMetrics& metrics = Fonts::Metrics(text.face);
  Font* font = Fonts::Get(text.face);
  std::optional<Box> ink;
  auto add = [&](float x0, float top, float x1, float bottom) {  // box units, y down
    Box b{rect.x + x0, rect.y + rect.h - bottom, rect.x + x1, rect.y + rect.h - top};
    if (!ink) {
      ink = b;
    } else {
      ink = Box{std::min(ink->x0, b.x0), std::min(ink->y0, b.y0), std::max(ink->x1, b.x1),
                std::max(ink->y1, b.y1)};
    }
  };
  for (const LaidGlyph& g : laid.glyphs) {
    if (g.sprite >= 0) {
      const Rect& s = g.spriteBox;
      add(s.x, s.y, s.x + s.w, s.y + s.h);
      continue;
    }
    if (g.codepoint == ' ' || g.codepoint == '\t' || g.codepoint == 0) continue;
    float top = g.pen.y - metrics.Ascent(g.size), bottom = g.pen.y + metrics.Descent(g.size);
    GlyphImage image;
    if (font && font->Glyph(g.codepoint, kMeasurePixels, image)) {
      top = g.pen.y - (image.box.y + image.box.h) * g.size;
      bottom = g.pen.y - image.box.y * g.size;
    }
    add(g.pen.x, top, g.pen.x + g.advance, bottom);
  }
  return ink;
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.x0 >= outer.x0 - kSlack && inner.y0 >= outer.y0 - kSlack &&
         inner.x1 <= outer.x1 + kSlack && inner.y1 <= outer.y1 + kSlack;
}

// The nearest panel a label sits on: an element drawing one of the panel sprites. A label on
// something that hangs off the panel's edge on purpose (a ribbon, a badge) is not on the panel.
const GameObject* PanelOf(const GameObject& object) {
  std::vector<const GameObject*> between;
  for (const GameObject* p = object.transform.Parent(); p; p = p->transform.Parent()) {
    auto* image = p->GetComponent<Image>();
    if (image && image->Enabled() && image->sprite && image->sprite->name.rfind("panel_", 0) == 0) {
      const Box panel = ScreenBox(*p);
      for (const GameObject* b : between)
        if (!Inside(ScreenBox(*b), panel)) return nullptr;
      return p;
    }
    between.push_back(p);
  }
  return nullptr;
}

class Walk {
 public:
  explicit Walk(std::vector<std::string>& faults) : faults_(faults) {}

  void Screen(const sv::Screen& screen) {
    screenName_ = screen.gameObject().name;
    interactive_.clear();
    titles_.clear();
    drawn_.clear();
    veil_ = false;
    Visit(screen.gameObject());
    CheckOverlaps();
  }

  struct Title {
    std::string where;
    Box ink;
  };
  struct Drawn {
    std::string where;
    Box box;
  };
  const std::vector<Title>& Titles() const { return titles_; }
  const std::vector<Drawn>& DrawnPieces() const { return drawn_; }
  bool HasVeil() const { return veil_; }
  Vec2 window;

 private:
  void Fault(const GameObject& object, const std::string& what) {
    faults_.push_back(Path(object) + ": " + what);
  }

  void Visit(const GameObject& object) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    const float alpha = GroupAlpha(object);
    if (auto* text = object.GetComponent<Text>(); text && text->Enabled() && !text->text.empty())
      CheckText(object, *text, alpha);
    const Box box = ScreenBox(object);
    const bool wholeWindow = box.W() * box.H() >= kVeilShare * window.x * window.y;
    if (auto* image = object.GetComponent<Image>();
        image && image->Enabled() && image->color.a * alpha > 0.05f) {
      if (!wholeWindow) {
        drawn_.push_back({Path(object), box});
      } else if (image->color.a * alpha >= kVeilAlpha) {
        // A veil: what the screen drew before it lies dimmed and out of reach behind it.
        veil_ = true;
        interactive_.clear();
      }
    }
    // Touch areas over the whole window sit behind the buttons on purpose.
    auto* button = object.GetComponent<Button>();
    auto* toggle = object.GetComponent<Toggle>();
    if (!wholeWindow && ((button && button->Enabled()) || (toggle && toggle->Enabled())))
      interactive_.push_back(&object);
    for (const GameObject* child : object.transform.Children()) Visit(*child);
  }

  void CheckText(const GameObject& object, const Text& text, float alpha) {
    const Rect rect = UiLayout::NodeOf(object).rect;
    std::optional<Box> ink = InkOf(text, rect);
    if (!ink) return;
    const std::string label = "label " + Quote(text.text);
    const float wide = ink->x1 - ink->x0, tall = ink->y1 - ink->y0;
    const float left = rect.x - ink->x0, right = ink->x1 - (rect.x + rect.w);
    const float below = rect.y - ink->y0, above = ink->y1 - (rect.y + rect.h);
    if (left > kSlack || right > kSlack) {
      Fault(object, label + " is " + Fmt(wide) + " wide in an element " + Fmt(rect.w) +
                        " wide (cut by " + Fmt(std::max(left, 0.f) + std::max(right, 0.f)) + ")");
    }
    if (below > kSlack || above > kSlack) {
      Fault(object, label + " is " + Fmt(tall) + " tall in an element " + Fmt(rect.h) +
                        " tall (cut by " + Fmt(std::max(below, 0.f) + std::max(above, 0.f)) + ")");
    }
    if (const GameObject* panel = PanelOf(object)) CheckInPanel(object, text, *ink, *panel);
    if (object.name == "Title" && alpha * text.color.a > 0.05f) {
      UiNode node = UiLayout::NodeOf(object);
      Vec2 a = node.toScreen.Apply({ink->x0, ink->y0}), b = node.toScreen.Apply({ink->x1, ink->y1});
      titles_.push_back(
          {screenName_ + " " + Path(object) + " " + Quote(text.text),
           {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}});
    }
  }

  // The label's letters stay off the panel's frame and out of its corners.
  void CheckInPanel(const GameObject& object, const Text& text, const Box& ink,
                    const GameObject& panel) {
    const Image* image = panel.GetComponent<Image>();
    const Rect pr = UiLayout::NodeOf(panel).rect;
    Vec2 art = image->sprite->pixelSize;
    // A sliced panel keeps its edges at the art's size; any other stretches them with it.
    bool sliced = image->type == Image::Type::Sliced && image->border.Any();
    float sx = sliced || art.x <= 0 ? 1 : pr.w / art.x,
          sy = sliced || art.y <= 0 ? 1 : pr.h / art.y;
    // The label's ink in the panel's units: both hang off the same screen transform.
    UiNode labelNode = UiLayout::NodeOf(object), panelNode = UiLayout::NodeOf(panel);
    Vec2 a = labelNode.toScreen.Apply({ink.x0, ink.y0}),
         b = labelNode.toScreen.Apply({ink.x1, ink.y1});
    Vec2 pa = panelNode.toScreen.Apply({pr.x, pr.y}),
         pb = panelNode.toScreen.Apply({pr.x + pr.w, pr.y + pr.h});
    const float scale = pr.w > 0 ? std::abs(pb.x - pa.x) / pr.w : 1;
    if (scale <= 0) return;
    Box inkP{(std::min(a.x, b.x) - pa.x) / scale, (std::min(a.y, b.y) - pa.y) / scale,
             (std::max(a.x, b.x) - pa.x) / scale, (std::max(a.y, b.y) - pa.y) / scale};
    const float fx = kPanelFrame * sx, fy = kPanelFrame * sy;
    const float cx = kPanelCorner * sx, cy = kPanelCorner * sy;
    const std::string label = "label " + Quote(text.text) + " on panel " + panel.name;
    Box safe{fx, fy, pr.w - fx, pr.h - fy};
    Box inside = Intersect(inkP, safe);
    if (inside.x0 - inkP.x0 > kSlack || inkP.x1 - inside.x1 > kSlack ||
        inside.y0 - inkP.y0 > kSlack || inkP.y1 - inside.y1 > kSlack) {
      Fault(object, label + " reaches the panel's frame or beyond");
      return;
    }
    const Box corners[] = {{0, 0, cx, cy},
                           {pr.w - cx, 0, pr.w, cy},
                           {0, pr.h - cy, cx, pr.h},
                           {pr.w - cx, pr.h - cy, pr.w, pr.h}};
    for (const Box& c : corners) {
      Box hit = Intersect(inkP, c);
      if (!hit.Empty() && hit.W() > kSlack && hit.H() > kSlack) {
        Fault(object, label + " runs into a corner bracket of the panel");
        return;
      }
    }
  }

  void CheckOverlaps() {
    auto inside = [](const GameObject* a, const GameObject* b) {
      for (const GameObject* p = a->transform.Parent(); p; p = p->transform.Parent())
        if (p == b) return true;
      return false;
    };
    for (size_t i = 0; i < interactive_.size(); ++i) {
      for (size_t j = i + 1; j < interactive_.size(); ++j) {
        const GameObject* a = interactive_[i];
        const GameObject* b = interactive_[j];
        if (inside(a, b) || inside(b, a)) continue;
        Box hit = Intersect(ScreenBox(*a), ScreenBox(*b));
        if (!hit.Empty() && hit.W() > 1 && hit.H() > 1) {
          faults_.push_back(Path(*a) + ": overlaps " + Path(*b) + " by " + Fmt(hit.W()) + "x" +
                            Fmt(hit.H()) + " px");
        }
      }
    }
  }

  std::vector<std::string>& faults_;
  std::string screenName_;
  std::vector<const GameObject*> interactive_;
  std::vector<Title> titles_;
  std::vector<Drawn> drawn_;
  bool veil_ = false;
};

}  // namespace

std::vector<std::string> LayoutFaults(const Engine& engine) {
  std::vector<std::string> faults;
  Walk walk(faults);
  // Titles of the screens below, each with what may still cover it.
  std::vector<Walk::Title> titlesBelow;
  for (const Screen* screen : Screen::ShownIn(engine)) {
    if (!screen->IsRoot()) continue;
    walk.window = screen->TargetSize();
    walk.Screen(*screen);
    if (walk.HasVeil()) titlesBelow.clear();
    for (const Walk::Title& title : titlesBelow) {
      for (const Walk::Drawn& piece : walk.DrawnPieces()) {
        Box hit = Intersect(title.ink, piece.box);
        if (!hit.Empty() && hit.W() > 1 && hit.H() > 1)
          faults.push_back(piece.where + ": covers the title " + title.where);
      }
    }
    for (const Walk::Title& title : walk.Titles()) titlesBelow.push_back(title);
  }
  return faults;
}

}  // namespace sv::testing
