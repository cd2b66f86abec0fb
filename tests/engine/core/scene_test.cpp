#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/frame/engine.h"
#include "platform/headless/fixed_step_driver.h"

namespace sv {
namespace {

// Records every hook into a shared journal.
class Journal : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string id;
  GameObject* destroyOnUpdate = nullptr;
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void Update() override {
    Note("update");
    if (destroyOnUpdate) scene().Destroy(destroyOnUpdate);
    destroyOnUpdate = nullptr;
  }
  void OnDestroy() override { Note("destroy"); }
  void Note(const std::string& what) {
    if (log) log->push_back(id + ":" + what);
  }
};

Journal* AddJournal(GameObject* o, std::vector<std::string>& log, const std::string& id) {
  auto* j = o->AddComponent<Journal>();
  j->log = &log;
  j->id = id;
  return j;
}

TEST(Scene, DestroyDuringUpdateMarksThenFlushesWithChildren) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Scene& scene = engine.scene();
  GameObject* a = scene.Create("a");
  GameObject* b = scene.Create("b");
  GameObject* child = scene.Create("child", b);
  AddJournal(a, log, "a");
  Journal* jb = AddJournal(b, log, "b");
  AddJournal(child, log, "c");
  Ref<GameObject> bRef(b), childRef(child);
  Ref<Journal> jbRef(jb);
  FixedStepDriver driver(engine);
  driver.Step();
  log.clear();

  a->GetComponent<Journal>()->destroyOnUpdate = b;
  driver.Step();
  // b and its child still finish the frame, then go in one flush.
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "c:update", "b:destroy",
                                           "c:destroy"}));
  EXPECT_FALSE(bRef.Alive());
  EXPECT_FALSE(childRef.Alive());
  EXPECT_FALSE(jbRef.Alive());
  log.clear();
  driver.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a:update"}));
}

// What an OnDestroy destroys goes in the same flush and hears its own OnDestroy; a tag lookup
// afterwards finds nothing of it.
TEST(Scene, ObjectsDestroyedByAnOnDestroyGoInTheSameFlush) {
  struct TakesAlong : Component {
    GameObject* other = nullptr;
    void OnDestroy() override { scene().Destroy(other); }
  };
  std::vector<std::string> log;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Scene& scene = engine.scene();
  GameObject* first = scene.Create("first");
  GameObject* second = scene.Create("second");
  GameObject* third = scene.Create("third");
  second->SetTag("Enemy");
  third->SetTag("Finish");
  first->AddComponent<TakesAlong>()->other = second;
  second->AddComponent<TakesAlong>()->other = third;
  AddJournal(second, log, "second");
  AddJournal(third, log, "third");
  Ref<GameObject> secondRef(second), thirdRef(third);
  FixedStepDriver driver(engine);
  driver.Step();
  log.clear();

  scene.Destroy(first);
  driver.Step();
  EXPECT_FALSE(secondRef.Alive());
  EXPECT_FALSE(thirdRef.Alive());
  EXPECT_EQ(log, (std::vector<std::string>{"second:update", "third:update", "second:destroy",
                                           "third:destroy"}));
  EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Finish"), nullptr);
  EXPECT_EQ(scene.CountWithTag("Enemy"), 0u);
  EXPECT_EQ(scene.Objects().size(), 0u);
}

// GetComponent finds the first component that is a T, a kind derived from T included and a
// second base of a component too, however often the same kinds are asked about.
TEST(Scene, GetComponentFindsTheFirstThatIsAT) {
  struct Base : Component {};
  struct Derived : Base {};
  struct Other : Component {};
  struct Mixin {
    virtual ~Mixin() = default;
  };
  struct WithMixin : Component, Mixin {};
  Engine engine;
  Scene& scene = engine.scene();
  GameObject* a = scene.Create("a");
  a->AddComponent<Other>();
  auto* derived = a->AddComponent<Derived>();
  GameObject* b = scene.Create("b");
  b->AddComponent<Other>();
  GameObject* c = scene.Create("c");
  auto* base = c->AddComponent<Base>();
  c->AddComponent<Derived>();
  auto* mixed = c->AddComponent<WithMixin>();
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(a->GetComponent<Base>(), derived);
    EXPECT_EQ(a->GetComponent<Derived>(), derived);
    EXPECT_EQ(b->GetComponent<Base>(), nullptr);
    EXPECT_EQ(c->GetComponent<Base>(), base);
    EXPECT_EQ(c->GetComponents<Base>().size(), 2u);
    EXPECT_EQ(c->GetComponent<Mixin>(), static_cast<Mixin*>(mixed));
    EXPECT_EQ(a->GetComponent<Mixin>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Derived>(), derived);
  }
}

TEST(Scene, HandlesOfReusedSlotsStayDead) {
  Engine engine;
  GameObject* first = engine.scene().Create("first");
  Ref<GameObject> ref(first);
  engine.scene().Destroy(first);
  engine.scene().FlushDestroyed();
  GameObject* second = engine.scene().Create("second");  // may reuse the freed slot
  EXPECT_FALSE(ref.Alive());
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(second).Alive());
}

TEST(Scene, TemplateComponentsSeeEachOtherInAwake) {
  struct Wired : Component {
    Component* sibling = nullptr;
    bool sawSibling = false;
    void Awake() override {
      sawSibling = sibling && sibling->gameObject().GetComponent<Wired>() == this;
    }
  };
  struct Other : Component {};
  Engine engine;
  Wired* wired = nullptr;
  engine.scene().Spawn(
      [&](GameObject& root) {
        wired = root.AddComponent<Wired>();
        wired->sibling = root.AddComponent<Other>();  // wired after AddComponent, before Awake
      },
      {2, 3}, 45);
  ASSERT_NE(wired, nullptr);
  EXPECT_TRUE(wired->sawSibling);
  EXPECT_EQ(wired->transform().Position(), (Vec2{2, 3}));
}

TEST(Scene, SceneLoadKeepsPersistentObjectsAndDestroysTheRest) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  int builtB = 0;
  engine.scenes().Register("a", [&](Scene& s) {
    AddJournal(s.Create("inA"), log, "inA");
    GameObject* keeper = s.Create("keeper");
    s.Create("keeperChild", keeper);
    AddJournal(keeper, log, "keeper");
    s.DontDestroyOnLoad(keeper);
  });
  engine.scenes().Register("b", [&](Scene& s) {
    ++builtB;
    AddJournal(s.Create("inB"), log, "inB");
  });
  ASSERT_TRUE(engine.LoadSceneNow("a"));
  FixedStepDriver driver(engine);
  driver.Step();
  EXPECT_TRUE(engine.scenes().LoadScene("b"));
  EXPECT_FALSE(engine.scenes().LoadScene("nowhere"));
  EXPECT_EQ(builtB, 0);  // the load waits for the end of the frame
  driver.Step();
  EXPECT_EQ(builtB, 1);
  EXPECT_EQ(engine.scenes().ActiveScene(), "b");
  EXPECT_EQ(engine.scene().Find("inA"), nullptr);
  ASSERT_NE(engine.scene().Find("keeper"), nullptr);
  EXPECT_NE(engine.scene().Find("keeper")->FindChild("keeperChild"), nullptr);
  EXPECT_NE(engine.scene().Find("inB"), nullptr);
  EXPECT_NE(std::find(log.begin(), log.end(), "inA:destroy"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "keeper:destroy"), log.end());
}

TEST(Scene, InactiveObjectsNeitherStartNorUpdateAndTagsFindOnlyActive) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  GameObject* o = nullptr;
  {
    Scene::BuildScope scope(engine.scene());
    o = engine.scene().Create("sleeper");
    o->SetTag("Enemy");
    AddJournal(o, log, "s");
    o->SetActive(false);
  }
  FixedStepDriver driver(engine);
  driver.Run(2);
  EXPECT_EQ(log, (std::vector<std::string>{"s:awake"}));
  EXPECT_EQ(engine.scene().FindWithTag("Enemy"), nullptr);
  o->SetActive(true);
  driver.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"s:awake", "s:start", "s:update"}));
  EXPECT_EQ(engine.scene().FindWithTag("Enemy"), o);
  EXPECT_EQ(engine.scene().CountWithTag("Enemy"), 1u);
}

// The update pass sets aside what is inactive, yet anything woken during a pass that comes
// later in the order still updates in that same pass, and what is put to sleep does not; a
// disabled component or one on a hidden parent starts only once it is awake again.
TEST(Scene, ComponentsWokenOrSentToSleepMidPassFollowTheOrderOfThePass) {
  struct Switcher : Journal {
    GameObject* wake = nullptr;
    GameObject* sleep = nullptr;
    Component* enable = nullptr;
    void Update() override {
      Journal::Update();
      if (wake) wake->SetActive(true);
      if (sleep) sleep->SetActive(false);
      if (enable) enable->SetEnabled(true);
      wake = sleep = nullptr;
      enable = nullptr;
    }
  };
  std::vector<std::string> log;
  Engine engine;
  Scene& scene = engine.scene();
  GameObject* early = scene.Create("early");
  AddJournal(early, log, "early");
  GameObject* switcherObject = scene.Create("switcher");
  auto* switcher = switcherObject->AddComponent<Switcher>();
  switcher->log = &log;
  switcher->id = "switch";
  GameObject* late = scene.Create("late");
  AddJournal(late, log, "late");
  GameObject* panel = scene.Create("panel");
  GameObject* button = scene.Create("button", panel);
  AddJournal(button, log, "button");
  Journal* disabled = AddJournal(scene.Create("disabled"), log, "disabled");
  disabled->SetEnabled(false);
  panel->SetActive(false);
  FixedStepDriver driver(engine);
  driver.Step();  // everything awake starts and updates once
  log.clear();

  early->SetActive(false);
  late->SetActive(false);
  GameObject* spare = scene.Create("spare");  // a wake elsewhere, so the pass is looked at anew
  spare->SetActive(false);
  spare->SetActive(true);
  driver.Run(3);  // a few passes with only the switcher awake
  log.clear();
  switcher->wake = late;
  switcher->sleep = nullptr;
  driver.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"switch:update", "late:update"}));

  log.clear();
  early->SetActive(true);
  switcher->sleep = late;
  switcher->enable = disabled;
  driver.Step();
  // The enabled one starts on the next frame, like any newcomer.
  EXPECT_EQ(log, (std::vector<std::string>{"early:update", "switch:update"}));
  log.clear();
  driver.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"disabled:start", "early:update", "switch:update",
                                           "disabled:update"}));

  log.clear();
  panel->SetActive(true);
  driver.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"button:start", "early:update", "switch:update",
                                           "button:update", "disabled:update"}));
}

// An object is active in the hierarchy when it and every ancestor are active, through any mix
// of switches and re-parenting, and an OnEnable already sees its whole subtree's state.
TEST(Scene, ActivityInTheHierarchyFollowsSwitchesAndReparenting) {
  struct SeesChildren : Component {
    std::vector<bool> seen;
    void OnEnable() override {
      for (GameObject* c : gameObject().transform.Children())
        seen.push_back(c->ActiveInHierarchy());
    }
  };
  Engine engine;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 8; ++i) objects.push_back(engine.scene().Create("o" + std::to_string(i)));
  auto walked = [](const GameObject* o) {
    for (; o; o = o->transform.Parent()) {
      if (!o->ActiveSelf()) return false;
    }
    return true;
  };
  Random random(3);
  for (int step = 0; step < 300; ++step) {
    GameObject* o = objects[random.Range(0, 8)];
    if (random.Range(0, 2) == 0) {
      o->SetActive(!o->ActiveSelf());
    } else {
      // Parents come earlier in the list, so no object becomes its own ancestor.
      int index = static_cast<int>(std::find(objects.begin(), objects.end(), o) - objects.begin());
      int parent = random.Range(-1, index);
      o->transform.SetParent(parent < 0 ? nullptr : objects[parent]);
    }
    for (GameObject* each : objects) ASSERT_EQ(each->ActiveInHierarchy(), walked(each)) << step;
  }

  GameObject* top = engine.scene().Create("top");
  engine.scene().Create("child", top);
  auto* seer = top->AddComponent<SeesChildren>();
  top->SetActive(false);
  top->SetActive(true);
  EXPECT_EQ(seer->seen, (std::vector<bool>{true, true}));
}

TEST(Transform, ChildFollowsParentRotationAndScale) {
  Engine engine;
  GameObject* parent = engine.scene().Create("p");
  GameObject* child = engine.scene().Create("c", parent);
  child->transform.localPosition = {1, 0};
  parent->transform.localPosition = {5, 5};
  parent->transform.localRotation = 90;
  parent->transform.localScale = {2, 2};
  Vec2 p = child->transform.Position();
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 7, 1e-5);
  child->transform.SetPosition({5, 5});
  EXPECT_NEAR(child->transform.localPosition.x, 0, 1e-5);
  EXPECT_FLOAT_EQ(child->transform.Rotation(), 90);
}

TEST(Random, RangeRules) {
  Random r(42);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_FLOAT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  bool seen[3] = {};
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen[v] = true;
    float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
}

TEST(Camera, ConvertsBetweenScreenViewportAndWorld) {
  Camera cam;
  cam.screenSize = {1920, 1080};
  cam.orthographicSize = 5;
  Vec2 topRight = cam.ScreenToWorldPoint({1920, 1080});
  EXPECT_NEAR(topRight.x, 5 * 1920.0f / 1080.0f, 1e-4);
  EXPECT_NEAR(topRight.y, 5, 1e-5);
  Vec2 centre = cam.ViewportToWorldPoint({0.5f, 0.5f});
  EXPECT_NEAR(centre.x, 0, 1e-6);
  Vec2 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint({300, 200}));
  EXPECT_NEAR(back.x, 300, 1e-3);
  EXPECT_NEAR(back.y, 200, 1e-3);
}

}  // namespace
}  // namespace sv
