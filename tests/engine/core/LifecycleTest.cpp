// The lifecycle contract of components, pinned down with a recording component.

#include <stdexcept>

#include "CoreFixture.h"

using namespace engine;
using namespace coretest;

namespace
{
using Lifecycle = CoreTest;

// Small scenes are stepped frame by frame, and the callbacks their components write to a shared
// journal are compared with the exact expected sequence. Recorder components append
// "name.Callback" entries, while local component types cause one event in mid-frame, such as a
// spawn, a destroy, a throw or a scene load. Tests usually clear the journal after set-up so that
// a comparison covers one action. Order of creation matters, because objects created earlier come
// first within a phase. The runtime, the clock and the scene registry are process-wide, so tests
// that register scenes or systems also take them out again.
TEST_F(Lifecycle, CreationRunsAwakeEnableAtOnceAndStartOnceBeforeTheFirstUpdate)
{
    GameObject& go = scene().CreateObject("a");
    go.AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));

    journal.clear();
    // A delta of 0.02 is exactly one fixed step, so one FixedUpdate is due in this frame. Start
    // has to come before that too, not just before Update.
    Step(0.02f);
    EXPECT_EQ(journal, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    journal.clear();
    Step(0.02f);
    EXPECT_EQ(journal, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, AStepFromInsideAFrameIsRefused)
{
    // Update calls back into the runtime that is running it. If the inner Step ran a frame, it
    // would call this Update again and recurse without end, so one update, one counted frame and
    // one logged error together show that it was turned away.
    struct Nested : Component
    {
        int updates = 0;
        void Update() override
        {
            ++updates;
            Runtime::Get().Step(0.1f);
        }
    };
    auto& n = scene().CreateObject("n").AddComponent<Nested>();
    Step(0.001f);
    EXPECT_EQ(n.updates, 1);
    EXPECT_EQ(Time::frameCount, 1);
    EXPECT_EQ(errors.size(), 1u);
}

// Adds a second recorder from inside Update, once.
class Spawner : public Behaviour
{
public:
    // Only a reference to the journal is kept, so the journal must outlive the component.
    Spawner(Journal& j) : m_journal(j) {}
    void Update() override
    {
        if (m_done)
            return;
        // The flag limits the spawn to the first frame; without it each later Update would add
        // another child and the second journal would not match.
        m_done = true;
        // AddComponent runs Awake and OnEnable before it returns, which is why both entries stand
        // ahead of "spawned".
        gameObject().CreateChild("child").AddComponent<Recorder>(m_journal, "late");
        m_journal.push_back("spawned");
    }
    Journal& m_journal;
    bool m_done = false;
};

TEST_F(Lifecycle, ComponentAddedDuringAFrameStartsBeforeTheNextUpdateAndSkipsTheRestOfThisFrame)
{
    scene().CreateObject("s").AddComponent<Spawner>(journal);
    Step(0.001f); // no fixed step due
    // LateUpdate comes after the spawn in this very frame, yet the new component has no entry for
    // it: a component that has not started yet is left out of the remaining phases.
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable", "spawned"}));

    journal.clear();
    Step(0.001f);
    EXPECT_EQ(journal, (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, FixedUpdateRunsFromAnAccumulatorWithBoundedCatchUp)
{
    // The last field is the total of FixedUpdate calls over all the frames of a row, not the
    // number per frame. In the row {0.05, 2, 5} the first frame runs 2 steps and leaves 0.01 s, so
    // the second has 0.06 s to spend and runs 3.
    struct Case
    {
        float dt;
        int frames;
        int fixedSteps;
    };
    // 0.02 s steps: 1/60 s frames give 5 steps in 6 frames; a 0.5 s stall is capped at 5 steps
    // and its backlog is not replayed later; a frozen time scale gives none.
    const Case cases[] = {
        {0.02f, 3, 3}, {1.0f / 60, 6, 5}, {0.01f, 4, 2}, {0.5f, 1, 5}, {0.5f, 2, 10}, {0.05f, 2, 5},
    };
    for (const Case& c : cases)
    {
        // Each row needs a fresh runtime, or time left in the accumulator and objects from the row
        // before would add to its count.
        Runtime::Get().Reset();
        journal.clear();
        scene().CreateObject("f").AddComponent<Recorder>(journal, "f");
        Step(c.dt, c.frames);
        EXPECT_EQ(Only(journal, "FixedUpdate").size(), static_cast<size_t>(c.fixedSteps))
            << "dt " << c.dt << " x" << c.frames;
    }

    Runtime::Get().Reset();
    journal.clear();
    scene().CreateObject("f").AddComponent<Recorder>(journal, "f");
    Time::timeScale = 0;
    Step(0.1f, 3);
    EXPECT_TRUE(Only(journal, "FixedUpdate").empty());
    // A zero time scale stops the fixed steps but not the frames: Update still runs in each of the
    // three.
    EXPECT_EQ(Only(journal, "Update").size(), 3u);
}

TEST_F(Lifecycle, DeltaTimeInsideFixedUpdateIsTheFixedStep)
{
    struct Probe : Component
    {
        // Both callbacks write to one list, so it shows the order of the phases as well as the
        // delta each one saw.
        std::vector<float> seen;
        void FixedUpdate() override { seen.push_back(Time::deltaTime); }
        void Update() override { seen.push_back(Time::deltaTime); }
    };
    auto& p = scene().CreateObject("p").AddComponent<Probe>();
    Step(0.05f);
    // A 0.05 s frame holds two fixed steps and leaves 0.01 s over. Each step sees 0.02, and the
    // frame's own delta must be back in place before Update reads it.
    EXPECT_EQ(p.seen, (std::vector<float>{0.02f, 0.02f, 0.05f}));
}

TEST_F(Lifecycle, SetActiveCascadesEnableAndDisableAndInactiveObjectsGetNoCallbacks)
{
    GameObject& parent = scene().CreateObject("parent");
    parent.AddComponent<Recorder>(journal, "p");
    GameObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(journal, "c");
    GameObject& off = parent.CreateChild("off");
    // The object is switched off before it gets its component, since AddComponent on an active
    // object would run Awake at once.
    off.SetActive(false);
    off.AddComponent<Recorder>(journal, "off"); // not even Awake while inactive
    Step();
    journal.clear();

    parent.SetActive(false);
    // Deactivation reaches the parent first and then the child, unlike destruction, which goes
    // from the leaves up. The object that was already off has nothing to report.
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    // activeSelf is the object's own switch and stays on; activeInHierarchy also takes the
    // ancestors into account.
    EXPECT_TRUE(child.activeSelf());

    journal.clear();
    Step(0.05f, 2);
    EXPECT_TRUE(journal.empty());

    // The child switched off meanwhile stays off when the parent comes back.
    child.SetActive(false);
    // The child was already inactive through its parent, so turning off its own switch changes
    // nothing it can notice and gives no second OnDisable.
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.OnEnable"}));

    journal.clear();
    off.SetActive(true);
    // The first activation catches up on the Awake that was held back, inside SetActive itself;
    // Start still waits for the next frame.
    EXPECT_EQ(journal, (Journal{"off.Awake", "off.OnEnable"}));
    journal.clear();
    Step(0.001f);
    // Phases run across all objects: pending Starts first, then every Update, then every
    // LateUpdate, rather than one object finishing its frame before the next begins.
    EXPECT_EQ(journal, (Journal{"off.Start", "p.Update", "off.Update", "p.LateUpdate", "off.LateUpdate"}));
}

TEST_F(Lifecycle, StartWaitsUntilTheComponentIsFirstEnabled)
{
    GameObject& go = scene().CreateObject("a");
    auto& r = go.AddComponent<Recorder>(journal, "a");
    // Awake and OnEnable have already run inside AddComponent, so disabling adds an OnDisable and
    // leaves Start pending for as long as the component stays off.
    r.SetEnabled(false);
    Step(0.001f, 2);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    EXPECT_FALSE(r.started());

    journal.clear();
    r.SetEnabled(true);
    Step(0.001f);
    // OnEnable comes straight from SetEnabled, while Start waits for the frame and runs just
    // before the first Update.
    EXPECT_EQ(journal, (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

    journal.clear();
    go.SetActive(false);
    go.SetActive(true);
    Step(0.001f);
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"})); // Start only once
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameDisablingThenDestroyingChildrenFirst)
{
    GameObject& root = scene().CreateObject("root");
    root.AddComponent<Recorder>(journal, "root");
    GameObject& a = root.CreateChild("a");
    a.AddComponent<Recorder>(journal, "a");
    // Three levels, root over a over a1, are needed to tell a leaf-to-root order from one that
    // merely puts a parent last.
    a.CreateChild("a1").AddComponent<Recorder>(journal, "a1");
    GameObject& never = root.CreateChild("never");
    never.SetActive(false);
    never.AddComponent<Recorder>(journal, "never"); // never woke: no OnDestroy either
    Step();

    // Destroy is called from inside Update so that it falls within a frame and is put off. The
    // target is cleared afterwards, so later frames would not touch an object that is gone.
    struct Killer : Component
    {
        GameObject* target = nullptr;
        Journal* journal = nullptr;
        void Update() override
        {
            if (!target)
                return;
            Destroy(*target);
            journal->push_back(std::string("alive after Destroy: ") + (target->IsAlive() ? "yes" : "no"));
            target = nullptr;
        }
    };
    auto& killer = scene().CreateObject("killer").AddComponent<Killer>();
    killer.target = &root;
    killer.journal = &journal;
    // The plain references to root and a dangle once the step has run. These Refs turn false
    // instead, so they are what may be checked afterwards.
    Ref<GameObject> rootRef(&root);
    Ref<Recorder> leafRef(a.FindChild("a1")->GetComponent<Recorder>());
    journal.clear();
    Step(0.001f);

    // The whole hierarchy is disabled, leaf to root, before the first OnDestroy runs, so no
    // OnDestroy meets a part of the hierarchy that is still enabled.
    const Journal expected{
        "alive after Destroy: yes", // still there for the rest of the frame
        "a1.OnDisable",
        "a.OnDisable",
        "root.OnDisable",
        "a1.OnDestroy",
        "a.OnDestroy",
        "root.OnDestroy",
    };
    // root's Update and LateUpdate ran earlier in the frame (root was created before killer).
    Journal withoutFrame;
    // Dropping the entries that contain "Update" removes Update, FixedUpdate and LateUpdate alike
    // and keeps the order of the rest.
    for (const auto& e : journal)
        if (e.find("Update") == std::string::npos)
            withoutFrame.push_back(e);
    EXPECT_EQ(withoutFrame, expected);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(leafRef);
    // The flag includes inactive objects, so a root that was merely switched off would still be
    // found and fail the check.
    EXPECT_EQ(scene().Find("root", true), nullptr);
    EXPECT_EQ(scene().roots().size(), 1u);
}

TEST_F(Lifecycle, ObjectsMarkedForDestructionGetNoFurtherFrameCallbacks)
{
    // The base Update is called first so that "x.Update" is in the journal before the component
    // marks itself.
    struct SelfDestruct : Recorder
    {
        using Recorder::Recorder;
        void Update() override
        {
            Recorder::Update();
            Destroy(*this);
        }
    };
    scene().CreateObject("x").AddComponent<SelfDestruct>(journal, "x");
    Step(0.001f);
    // Removal waits for the end of the frame, yet there is no "x.LateUpdate": the mark alone is
    // enough to leave the component out of later phases.
    EXPECT_EQ(journal,
              (Journal{"x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.OnDisable", "x.OnDestroy"}));
    // Destroying a component leaves its object in the scene, now without components.
    EXPECT_EQ(scene().roots().front()->componentCount(), 0u);
}

TEST_F(Lifecycle, DestroyBetweenFramesHappensAtOnceAndTwiceInAFrameIsHarmless)
{
    GameObject& go = scene().CreateObject("go");
    auto& r = go.AddComponent<Recorder>(journal, "r");
    Ref<Recorder> ref(&r);
    // No frame is running, so OnDisable and OnDestroy are done when this returns and r must not be
    // used again; ref is there to ask instead.
    Destroy(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(go.componentCount(), 0u);
    EXPECT_TRUE(go.IsAlive());

    struct DoubleTap : Component
    {
        GameObject* target = nullptr;
        void Update() override
        {
            if (target)
            {
                // The target is the object that owns this component. Its Update can go on after
                // the first call because removal waits for the end of the frame, and the repeated
                // requests must still give a single OnDestroy.
                Destroy(*target);
                Destroy(*target);
                // The exchange clears the pointer and hands its old value to the last call in one
                // expression.
                Destroy(*std::exchange(target, nullptr));
            }
        }
    };
    journal.clear();
    go.AddComponent<Recorder>(journal, "again");
    go.AddComponent<DoubleTap>().target = &go;
    Step(0.001f);
    EXPECT_EQ(Only(journal, "OnDestroy"), (Journal{"again.OnDestroy"}));
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(Lifecycle, SearchesSkipInactiveObjectsUnlessAskedAndMatchSubclasses)
{
    struct Base : Behaviour
    {
    };
    struct Derived : Base
    {
    };
    GameObject& a = scene().CreateObject("a");
    GameObject& hidden = a.CreateChild("hidden");
    hidden.AddComponent<Derived>();
    hidden.SetActive(false);
    GameObject& b = scene().CreateObject("b");
    auto& visible = b.CreateChild("deep").AddComponent<Derived>();

    EXPECT_EQ(scene().FindObjectOfType<Base>(), &visible);
    // With inactive objects included, the one under a is met before the one under b, since a was
    // created first.
    EXPECT_EQ(scene().FindObjectOfType<Base>(true), hidden.GetComponent<Derived>());
    EXPECT_EQ(scene().FindObjectsOfType<Derived>().size(), 1u);
    EXPECT_EQ(scene().FindObjectsOfType<Derived>(true).size(), 2u);
    EXPECT_EQ(a.GetComponentInChildren<Base>(), nullptr);
    EXPECT_NE(a.GetComponentInChildren<Base>(true), nullptr);

    EXPECT_EQ(scene().Find("hidden"), nullptr);
    EXPECT_EQ(scene().Find("hidden", true), &hidden);
    EXPECT_EQ(scene().Find("deep"), &visible.gameObject());
    // A name with a slash is a path from parent to child, so "a/deep" finds nothing although an
    // object named deep exists under b.
    EXPECT_EQ(scene().Find("b/deep"), &visible.gameObject());
    EXPECT_EQ(scene().Find("a/deep"), nullptr);
    EXPECT_EQ(a.FindChild("hidden"), &hidden); // FindChild always sees inactive children

    GameObject& below = hidden.CreateChild("below");
    Base& onA = a.AddComponent<Base>();
    EXPECT_EQ(below.GetComponentInParent<Base>(), &onA); // skips the inactive hidden
    EXPECT_EQ(below.GetComponentInParent<Base>(true), hidden.GetComponent<Derived>());
    // The search upwards begins at the object itself, not at its parent.
    EXPECT_EQ(visible.gameObject().GetComponentInParent<Base>(), &visible);
}

TEST_F(Lifecycle, PauseAndFocusReachEveryEnabledComponentOnActiveObjects)
{
    scene().CreateObject("on").AddComponent<Recorder>(journal, "on");
    GameObject& off = scene().CreateObject("off");
    off.AddComponent<Recorder>(journal, "off");
    off.SetActive(false);
    // Together the three objects cover an active one, an inactive one and a disabled component on
    // an active object; only the first may hear the broadcasts.
    scene().CreateObject("disabled").AddComponent<Recorder>(journal, "disabled").SetEnabled(false);
    journal.clear();

    Runtime::Get().Pause(true);
    Runtime::Get().Pause(true); // no change, no broadcast
    Runtime::Get().Focus(false);
    Runtime::Get().Pause(false);
    EXPECT_EQ(journal, (Journal{"on.Pause", "on.Blur", "on.Resume"}));
}

TEST_F(Lifecycle, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn)
{
    struct Thrower : Component
    {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The throwing object is created first, so its Update fails before the good one has had its
    // turn in the same phase.
    scene().CreateObject("bad").AddComponent<Thrower>();
    scene().CreateObject("good").AddComponent<Recorder>(journal, "good");
    Step(0.001f);
    // An assertion, not an expectation, because the next line reads the first element and needs it
    // to exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(Only(journal, "LateUpdate"), (Journal{"good.LateUpdate"}));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBack)
{
    GameObject& off = scene().CreateObject("off");
    off.SetActive(false);
    GameObject& mover = scene().CreateObject("mover");
    mover.AddComponent<Recorder>(journal, "m");
    journal.clear();
    // The change of parent takes effect on activity at once, without waiting for a frame. The
    // object also leaves the scene's list of roots and later comes back at its end.
    mover.SetParent(&off);
    EXPECT_EQ(journal, (Journal{"m.OnDisable"}));
    EXPECT_EQ(scene().roots().size(), 1u);
    mover.SetParent(nullptr);
    EXPECT_EQ(journal, (Journal{"m.OnDisable", "m.OnEnable"}));
    EXPECT_EQ(scene().roots().back(), &mover);

    off.SetParent(&off); // refused, logged
    mover.SetParent(&off);
    // With mover already under off, this would close a loop in the hierarchy. Together with the
    // self-parenting above it makes the two logged errors; the call between them is valid.
    off.SetParent(&mover);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(off.parent(), nullptr);
}

// Scene loading ------------------------------------------------------------------------------

class Loader : public Behaviour
{
public:
    std::vector<std::string> targets;
    void Update() override
    {
        // The exchange empties the list before the requests are made, so the next frame does not
        // repeat them.
        for (const auto& t : std::exchange(targets, {}))
            SceneManager::LoadScene(t);
    }
};

TEST_F(Lifecycle, LoadingASceneReplacesItAtTheEndOfTheFrameKeepingDontDestroyOnLoadObjects)
{
    int builds = 0;
    // The builders capture locals by reference and the registry outlives the test, which is why
    // both names are unregistered at the end.
    SceneManager::Register("One",
                           [&](Scene& s)
                           {
                               ++builds;
                               s.CreateObject("one").AddComponent<Recorder>(journal, "one");
                               s.CreateObject("loader").AddComponent<Loader>();
                           });
    SceneManager::Register("Two",
                           [&](Scene& s) { s.CreateObject("two").AddComponent<Recorder>(journal, "two"); });
    std::vector<std::string> loaded;
    Subscription sub = SceneManager::sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.name()); });

    SceneManager::LoadScene("One"); // between frames: at once
    EXPECT_EQ(SceneManager::ActiveScene().name(), "One");
    GameObject& keeper = SceneManager::ActiveScene().CreateObject("keeper");
    keeper.AddComponent<Recorder>(journal, "keep");
    DontDestroyOnLoad(keeper.CreateChild("part")); // a child keeps its whole hierarchy, with a warning
    Step();
    journal.clear();

    // Two requests in one frame: the last one wins, the first is never built.
    SceneManager::ActiveScene().Find("loader")->GetComponent<Loader>()->targets = {"One", "Two"};
    Step(0.001f);
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Two");
    // The old scene's last frame runs to its end, then its objects are destroyed, and only then is
    // the new scene built. The kept object takes part in the frame but is neither disabled nor
    // destroyed.
    const Journal expected{"one.Update",    "keep.Update",   "one.LateUpdate", "keep.LateUpdate",
                           "one.OnDisable", "one.OnDestroy", "two.Awake",      "two.OnEnable"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(keeper.IsAlive());
    // Keeping an object moves it to the persistent scene, so a search of the active scene no
    // longer finds it.
    EXPECT_EQ(&keeper.scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(SceneManager::ActiveScene().Find("keeper"), nullptr);

    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Two");
    // An unknown name leaves the active scene in place and logs one error. The earlier warning
    // about the child does not count here.
    EXPECT_EQ(errors.size(), 1u);
    // Just the first load ran this builder; the request for "One" that was replaced within the
    // frame never reached it.
    EXPECT_EQ(builds, 1);
    SceneManager::Unregister("One");
    SceneManager::Unregister("Two");
    EXPECT_FALSE(SceneManager::IsRegistered("One"));
}

TEST_F(Lifecycle, ShutdownDestroysEveryObjectIncludingKeptOnes)
{
    GameObject& kept = scene().CreateObject("kept");
    kept.AddComponent<Recorder>(journal, "kept");
    DontDestroyOnLoad(kept);
    scene().CreateObject("plain").AddComponent<Recorder>(journal, "plain");
    journal.clear();
    Runtime::Get().Shutdown();
    // Objects of the active scene go first and the kept ones after them, although the kept one was
    // created earlier.
    EXPECT_EQ(Only(journal, "OnDestroy"), (Journal{"plain.OnDestroy", "kept.OnDestroy"}));
    EXPECT_TRUE(SceneManager::PersistentScene().roots().empty());
    EXPECT_TRUE(scene().roots().empty());
}

// Systems ------------------------------------------------------------------------------------

TEST_F(Lifecycle, SystemsRunInOrderAroundTheComponentPhases)
{
    // Each override writes one entry for its phase, so the journal shows where systems run
    // relative to components and to each other.
    struct Hook : System
    {
        Hook(Journal& j, std::string n, int o) : journal(j), name(std::move(n)), ord(o) {}
        int order() const override { return ord; }
        void PreUpdate() override { journal.push_back(name + ".Pre"); }
        void FixedStep() override { journal.push_back(name + ".Fixed"); }
        void PostUpdate() override { journal.push_back(name + ".Post"); }
        void PostLateUpdate() override { journal.push_back(name + ".PostLate"); }
        void Render() override { journal.push_back(name + ".Render"); }
        void EndOfFrame() override { journal.push_back(name + ".End"); }
        Journal& journal;
        std::string name;
        int ord;
    };
    // The later hook is added first, so the expected order can only come from order(), not from
    // the order of registration.
    Hook late(journal, "late", 10);
    Hook early(journal, "early", -5);
    Runtime::Get().AddSystem(&late);
    Runtime::Get().AddSystem(&early);
    scene().CreateObject("c").AddComponent<Recorder>(journal, "c");
    journal.clear();
    {
        Hook gone(journal, "gone", 0);
        Runtime::Get().AddSystem(&gone);
    } // removes itself
    Step(0.02f);
    // PreUpdate comes even before Start. In the fixed, update and late phases the components run
    // first and the systems follow.
    const Journal expected{"early.Pre",    "late.Pre",     "c.Start",        "c.FixedUpdate",
                           "early.Fixed",  "late.Fixed",   "c.Update",       "early.Post",
                           "late.Post",    "c.LateUpdate", "early.PostLate", "late.PostLate",
                           "early.Render", "late.Render",  "early.End",      "late.End"};
    EXPECT_EQ(journal, expected);
    Runtime::Get().RemoveSystem(&late);
    Runtime::Get().RemoveSystem(&early);
}

TEST_F(Lifecycle, TimeAdvancesByScaledAndUnscaledDeltas)
{
    Time::timeScale = 0.5f;
    Step(0.1f, 2);
    EXPECT_EQ(Time::frameCount, 2);
    // Two frames of 0.1 s at half speed: each scaled delta is 0.05 and game time reaches 0.1,
    // while the unscaled clocks reach 0.2. The deltas keep the last frame's values after Step
    // returns.
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(Time::time, 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledTime, 0.2f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup, 0.2f);
    Step(-1.0f); // a bad delta counts as nothing
    EXPECT_FLOAT_EQ(Time::unscaledTime, 0.2f);
}
} // namespace
