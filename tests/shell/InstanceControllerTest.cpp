// How controllers find each other: Singleton<T>::instance through the per-scene registry.

#include <gtest/gtest.h>

#include "engine/core/CoreFixture.h"
#include "scenes/Scenes.h"
#include "shell/InstanceController.h"
#include "shell/Singleton.h"

using namespace engine;

namespace
{
int g_nextId = 0;

// Each instance gets a fresh id: freed objects' addresses may be reused, ids are not.
class Alpha : public Singleton<Alpha>
{
public:
    int id = ++g_nextId;
    void OnDestroy() override;
    static inline int betaSeenAtTeardown = -1;
};
class Beta : public Singleton<Beta>
{
public:
    int id = ++g_nextId;
};
class Gamma : public Singleton<Gamma>
{
};
class Base : public Singleton<Base>
{
public:
    int id = ++g_nextId;
};
class Derived : public Base
{
};

void Alpha::OnDestroy()
{
    Beta* beta = Beta::instance();
    betaSeenAtTeardown = beta ? beta->id : 0;
}

class Registry : public coretest::CoreTest
{
protected:
    GameObject& MakeRegistry()
    {
        GameObject& g = scene().CreateObject("Registry");
        g.AddComponent<InstanceController>();
        return g;
    }
    InstanceController& registry() { return *scene().FindObjectOfType<InstanceController>(); }
};

TEST_F(Registry, TheLaterOfTwoSameTypedControllersWinsAndInactiveOnesAreNotRegistered)
{
    GameObject& reg = MakeRegistry();
    reg.CreateChild("first").AddComponent<Alpha>();
    GameObject& group = reg.CreateChild("group");
    Alpha& second = group.CreateChild("second").AddComponent<Alpha>();
    GameObject& hidden = reg.CreateChild("hidden");
    hidden.AddComponent<Alpha>();
    hidden.AddComponent<Beta>();
    hidden.SetActive(false);

    EXPECT_EQ(Alpha::instance(), &second);
    EXPECT_EQ(Beta::instance(), nullptr); // only on an inactive object
}

TEST_F(Registry, AControllerOutsideTheRegistryIsFoundBySearchThenCachedAndMissesAreRetried)
{
    GameObject& early = scene().CreateObject("early"); // before everything in hierarchy order
    MakeRegistry();
    Beta& outside = scene().CreateObject("outside").AddComponent<Beta>();

    EXPECT_EQ(Beta::instance(), &outside);
    EXPECT_EQ(registry().allInstances.count(typeid(Beta)), 1u);
    // A newcomer that a fresh search would find first does not displace the cached answer.
    early.AddComponent<Beta>();
    EXPECT_EQ(InstanceController::GetInstance<Beta>(), &outside);

    EXPECT_EQ(Gamma::instance(), nullptr);
    ASSERT_EQ(registry().allInstances.count(typeid(Gamma)), 1u); // the miss is remembered...
    Gamma& late = scene().CreateObject("late").AddComponent<Gamma>();
    EXPECT_EQ(Gamma::instance(), &late); // ...and searched again

    // A destroyed entry stays the map's answer for this scene and reads as nothing.
    Destroy(outside);
    EXPECT_EQ(Beta::instance(), nullptr);
}

TEST_F(Registry, ALookupByABaseClassIsServedByTheSceneSearchNotTheMap)
{
    scene().CreateObject("before").AddComponent<Derived>();
    GameObject& reg = MakeRegistry();
    reg.CreateChild("registered").AddComponent<Derived>();

    InstanceController::GetInstance<Alpha>(); // fills the map
    EXPECT_EQ(registry().allInstances.count(typeid(Derived)), 1u);
    EXPECT_EQ(registry().allInstances.count(typeid(Base)), 0u);
    Base* found = Base::instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->gameObject(), scene().Find("before")); // first in hierarchy order
}

TEST_F(Registry, RegisterInstanceReplacesTheEntryOfItsRunTimeType)
{
    GameObject& reg = MakeRegistry();
    reg.CreateChild("a").AddComponent<Alpha>();
    Alpha& other = scene().CreateObject("other").AddComponent<Alpha>();
    InstanceController::RegisterInstance(&other);
    EXPECT_EQ(Alpha::instance(), &other);
}

TEST_F(Registry, WithoutARegistryOrAfterItsTeardownLookupsYieldNothing)
{
    scene().CreateObject("lonely").AddComponent<Alpha>();
    EXPECT_EQ(Alpha::instance(), nullptr);

    MakeRegistry();
    EXPECT_NE(Alpha::instance(), nullptr);
    EXPECT_FALSE(InstanceController::applicationIsQuitting);
    Destroy(registry());
    EXPECT_TRUE(InstanceController::applicationIsQuitting);
    scene().CreateObject("late").AddComponent<Beta>();
    EXPECT_EQ(Beta::instance(), nullptr); // no search for a new registry while torn down
    MakeRegistry();
    EXPECT_FALSE(InstanceController::applicationIsQuitting);
    EXPECT_NE(Beta::instance(), nullptr);
}

TEST_F(Registry, AfterTheSceneReloadsEveryInstanceIsTheNewScenesObject)
{
    SceneManager::Register("Game",
                           [](Scene& s)
                           {
                               GameObject& reg = s.CreateObject("Registry");
                               reg.AddComponent<InstanceController>();
                               reg.CreateChild("alpha").AddComponent<Alpha>();
                               reg.CreateChild("beta").AddComponent<Beta>();
                               s.CreateObject("derived").AddComponent<Derived>();
                           });
    struct Reloader : Behaviour
    {
        bool go = false;
        void Update() override
        {
            if (std::exchange(go, false))
                SceneManager::LoadScene("Game");
        }
    };
    SceneManager::LoadScene("Game");
    Step();
    const int oldAlpha = Alpha::instance()->id;
    const int oldBeta = Beta::instance()->id;
    const int oldBase = Base::instance()->id;
    Ref<Alpha> oldRef(Alpha::instance());

    scene().CreateObject("reloader").AddComponent<Reloader>().go = true;
    Step();
    EXPECT_FALSE(oldRef);
    // During the teardown the old registry's map still answers, with the old object.
    EXPECT_EQ(Alpha::betaSeenAtTeardown, oldBeta);
    ASSERT_NE(Alpha::instance(), nullptr);
    EXPECT_GT(Alpha::instance()->id, oldAlpha);
    EXPECT_GT(Beta::instance()->id, oldBeta);
    EXPECT_GT(Base::instance()->id, oldBase);
    EXPECT_EQ(&Alpha::instance()->gameObject().scene(), &scene());
    RegisterScenes(); // leave the real "Game" builder for the tests that follow
}
} // namespace
