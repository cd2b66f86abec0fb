#include "game/scenes/screens/appear_on_show.h"

#include "engine/render/animator.h"

namespace sv {

namespace {
constexpr float kAppearSeconds = 0.28f;
constexpr float kStartScale = 0.82f;
}  // namespace

void AppearOnShow::OnEnable() {
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Appear");
}

void AppearOnShow::AddTo(GameObject& dialog) {
  auto* animator = dialog.AddComponent<Animator>();
  AnimationClip clip("Appear", kAppearSeconds);
  clip.Track("", AnimProperty::Scale)
      .Key(0, {kStartScale, kStartScale})
      .Key(kAppearSeconds, {1, 1}, Ease::OutBack);
  animator->AddClip(std::move(clip));
  dialog.AddComponent<AppearOnShow>();
}

}  // namespace sv
