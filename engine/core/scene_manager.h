#pragma once
#include <functional>
#include <map>
#include <string>

namespace sv {

class Scene;

// Scenes by name. A load requested during a frame happens at its end: every object not
// marked persistent is destroyed, then the scene's builder runs.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  // Returns false (and logs) for a name no builder knows.
  bool LoadScene(const std::string& name);
  const std::string& ActiveScene() const { return active_; }
  int LoadCount() const { return loads_; }

  // Engine side: the pending load, if any.
  bool TakePending(std::string& name);
  const Builder* Find(const std::string& name) const;
  void SetActive(const std::string& name) {
    active_ = name;
    ++loads_;
  }

 private:
  std::map<std::string, Builder> builders_;
  std::string active_;
  std::string pending_;
  bool hasPending_ = false;
  int loads_ = 0;
};

}  // namespace sv
