/*
 * Exercises the dependency container in three stages: binding concrete types under interfaces,
 * making and initialising services, and injecting into components of a scene. The stub services
 * write to a shared journal, so a test can compare the exact order in which injection and
 * initialisation happened. Identity is checked by address, because a bound service must be one
 * shared object however it is reached. The fixture clears the journal and resets the runtime
 * before each test, as both outlive a single container.
 */
#include "engine/di/Container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

using engine::di::Container;

namespace
{
// File-wide because the container constructs the services itself, leaving a test no place to hand
// them a log.
std::vector<std::string> g_journal;

class IClock
{
public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
class IStore
{
public:
    virtual ~IStore() = default;
    virtual int Size() const = 0;
};

// Implements two interfaces plus the initialise step; listed second so that its first base
// sits at a non-zero offset, which a wrong pointer cast would show.
class ClockAndStore : public IStore, public IClock, public engine::di::IInitializable
{
public:
    int Now() const override { return 42; }
    int Size() const override { return 7; }
    void Initialize() override { g_journal.push_back("ClockAndStore.Initialize"); }
};

class Reporter : public engine::di::IInitializable
{
public:
    void Construct(IClock& clock) // injection method
    {
        m_clock = &clock;
        g_journal.push_back("Reporter.Construct");
    }
    void Initialize() override
    {
        // The -1 would reveal an Initialize that ran before Construct had set the clock; the
        // expected "saw 42" proves the order.
        g_journal.push_back("Reporter.Initialize saw " + std::to_string(m_clock ? m_clock->Now() : -1));
    }
    IClock* m_clock = nullptr;
};

class Screen : public engine::Behaviour
{
public:
    // Takes one pointer and one reference, so both forms of parameter have to be filled by the
    // container.
    void Init(IStore* store, Reporter& reporter)
    {
        m_store = store;
        m_reporter = &reporter;
        // Counts calls rather than setting a flag, so a repeated injection shows: the subclass
        // test sees 1, then 2.
        ++m_injections;
    }
    IStore* m_store = nullptr;
    Reporter* m_reporter = nullptr;
    int m_injections = 0;
};
// Has no injection method registered for itself; it can be injected only by way of Screen::Init.
class WideScreen : public Screen
{
};
class Unrelated : public engine::Behaviour
{
};

class Loop
{
public:
    // Asks for its own type while it is still being made, a cycle that must end in
    // std::logic_error instead of endless recursion.
    explicit Loop(Container& c) : m_other(&c.Resolve<Loop>()) {}
    Loop* m_other;
};

class DiContainer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_journal.clear();
        engine::Runtime::Get().Reset();
    }
    void TearDown() override { engine::Runtime::Get().Reset(); }
};
} // namespace

TEST_F(DiContainer, OneSharedInstanceServesEveryInterfaceItIsBoundAs)
{
    Container c;
    c.BindInterfacesAndSelfTo<ClockAndStore, IClock, IStore>();
    c.Bind<Reporter>();
    ClockAndStore& self = c.Resolve<ClockAndStore>();
    // The cast moves the pointer to the IClock base, so the addresses match only if the container
    // made the same adjustment.
    EXPECT_EQ(&c.Resolve<IClock>(), static_cast<IClock*>(&self));
    EXPECT_EQ(&c.Resolve<IStore>(), static_cast<IStore*>(&self));
    EXPECT_EQ(c.Resolve<IClock>().Now(), 42);
    EXPECT_EQ(c.Resolve<IStore>().Size(), 7);
    EXPECT_EQ(&c.Resolve<Reporter>(), &c.Resolve<Reporter>());

    Container onlyInterfaces;
    onlyInterfaces.BindInterfacesTo<ClockAndStore, IClock>();
    EXPECT_NE(onlyInterfaces.TryResolve<IClock>(), nullptr);
    EXPECT_EQ(onlyInterfaces.TryResolve<ClockAndStore>(), nullptr);
    EXPECT_EQ(onlyInterfaces.TryResolve<IStore>(), nullptr);
}

TEST_F(DiContainer, ServicesAreInjectedWhenMadeAndInitialisedOnceAfterWiringInBindingOrder)
{
    Container c;
    c.RegisterInjection(&Reporter::Construct);
    c.BindInterfacesAndSelfTo<Reporter, engine::di::IInitializable>();
    // IInitializable is not listed here, yet this service's Initialize is expected in the journal
    // below.
    c.BindInterfacesTo<ClockAndStore, IClock, IStore>();
    EXPECT_TRUE(g_journal.empty()) << "nothing is made before it is needed";

    c.Initialize();
    c.Initialize(); // a second call initialises nothing again
    // Reporter needs the clock, so ClockAndStore exists before Construct runs, but Initialize
    // still follows binding order: Reporter first.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Reporter.Construct", "Reporter.Initialize saw 42",
                                                   "ClockAndStore.Initialize"}));
    EXPECT_EQ(c.Resolve<Reporter>().m_clock, &c.Resolve<IClock>());
}

TEST_F(DiContainer, SceneComponentsGetTheirInjectionMethodsIncludingSubclassesAndInactiveOnes)
{
    Container c;
    c.BindInterfacesTo<ClockAndStore, IClock, IStore>();
    c.Bind<Reporter>();
    c.RegisterInjection(&Reporter::Construct);
    c.RegisterInjection(&Screen::Init);

    engine::Scene& scene = engine::SceneManager::ActiveScene();
    auto& root = scene.CreateObject("root");
    Screen& screen = root.AddComponent<Screen>();
    auto& hidden = root.CreateChild("hidden");
    WideScreen& wide = hidden.AddComponent<WideScreen>();
    hidden.SetActive(false);
    root.AddComponent<Unrelated>();

    // Counts the Screen and the inactive WideScreen; Unrelated matches no registered method and
    // adds nothing.
    EXPECT_EQ(c.InjectScene(scene), 2);
    EXPECT_EQ(screen.m_store, &c.Resolve<IStore>());
    EXPECT_EQ(screen.m_reporter, &c.Resolve<Reporter>());
    EXPECT_EQ(wide.m_injections, 1);
    EXPECT_EQ(c.Resolve<Reporter>().m_clock, &c.Resolve<IClock>());

    // Injecting again is not suppressed: the method runs a second time on the same component.
    EXPECT_EQ(c.InjectGameObject(hidden), 1);
    EXPECT_EQ(wide.m_injections, 2);
}

TEST_F(DiContainer, MisuseFailsLoudly)
{
    Container c;
    EXPECT_THROW(c.Resolve<IClock>(), std::logic_error);
    c.Bind<IClock, ClockAndStore>();
    // IClock was bound just above, and a second binding is refused rather than replacing the
    // first. The extra parentheses keep the template's comma from splitting the macro arguments.
    EXPECT_THROW((c.BindInterfacesTo<ClockAndStore, IClock>()), std::logic_error);
    c.Bind<Loop>();
    EXPECT_THROW(c.Resolve<Loop>(), std::logic_error);

    // An injection whose argument has no binding reports it instead of passing null.
    Container missing;
    missing.Bind<Reporter>();
    missing.RegisterInjection(&Reporter::Construct);
    EXPECT_THROW(missing.Resolve<Reporter>(), std::logic_error);
}
