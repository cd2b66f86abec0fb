#pragma once
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace sv {

// Edges of a panel sprite that keep their size when the panel stretches, in the sprite's
// pixels (reference pixels for interface art).
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// A picture filling its element's rectangle: a sprite, or a plain colour without one.
class Image : public Graphic {
 public:
  enum class Type : uint8_t { Simple, Sliced, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
  // Where the fill starts. Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: the
  // edge the sweep starts from.
  enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

  Image() = default;
  explicit Image(const Sprite* s) : sprite(s) {}

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  // Keep the sprite's proportions inside the rectangle (Simple and Filled).
  bool preserveAspect = false;
  SliceBorder border;  // Sliced
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;  // Radial360
  Material material = Material::Default;

  // The shown fraction of a Filled image; drawn as if within [0, 1] (a fraction past the
  // ends fills all or nothing).
  float fillAmount = 1;
  void SetFillAmount(float amount) { fillAmount = amount; }
  // The fraction as drawn: within [0, 1], 0 for a fraction that is not a number.
  float FillAmount() const;

  void Populate(UiMesh& mesh, const Rect& rect) override;

 private:
  void PopulateSimple(UiMesh& mesh, const Rect& rect);
  void PopulateSliced(UiMesh& mesh, const Rect& rect);
  void PopulateFilled(UiMesh& mesh, const Rect& rect);
  Rect FittedRect(const Rect& rect) const;
};

// The nine cells of a sliced sprite over `rect` (element units): corners keep their size, the
// edges and the middle stretch.
void AddSlicedSprite(UiMesh& mesh, const Sprite& sprite, const SliceBorder& border,
                     const Rect& rect, Color color, Material material = Material::Default);

}  // namespace sv
