/*
 * Turns skeletons loaded once per process into animated units and runs the health bar above them.
 * Loading fills a static cache shared by all units; building a unit looks up its skeletonRes
 * there, so the load has to come first or init fails. From then on the skeleton reports animation
 * events through listeners to the unit's eventHelper, until the destructor detaches them. The bar
 * is placed from the skeleton's height, which ties its creation to a point after the skeleton
 * step.
 */
#include "game/units/UnitInterface.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/profile/Player.h"
#include "game/units/SmallPig.h"
#include "game/units/Soldier.h"

#include <algorithm>

// Indexed by UnitState, so the order has to follow the enum: entry 2 is "attack" for
// UnitStateAttack. setState also uses the size as the limit for states that may be entered without
// an animation name.
const std::vector<std::string> UnitInterface::ARMATURE_STATE = {"idle", "run", "attack", "attacked", "dead"};
const std::string UnitInterface::STATE_ANIMATION;

UnitInterface::SkeletonCache UnitInterface::s_skeleRendererCache;

namespace {

// Assisting-hero kinds whose second form's skeleton stays with theirs when the menu clears the cache.
struct SecondForm {
    Mentor::MentorType kind;
    Mentor::MentorType form;
};
const SecondForm SECOND_FORMS[] = {
    {Mentor::Theldrin2, Mentor::TheldrinBear2},
    {Mentor::Vessaran2, Mentor::VessaranDemon2},
};

// The skeletons an assisting hero chosen for battle brings: its own, its second form's and its spell's.
bool isSkeletonOfBattleMentor(const std::string& key, const Mentor::BasicInfo& mentor) {
    const size_t kind = static_cast<size_t>(mentor.m_eType);
    // The bound is tested before the lookup; a negative kind would turn into a huge size_t and
    // fail it too.
    if (kind < Mentor::SPINE_RES.size() && key == Mentor::SPINE_RES[kind]) {
        return true;
    }
    for (const SecondForm& second : SECOND_FORMS) {
        if (mentor.m_eType == second.kind && key == Mentor::SPINE_RES[second.form]) {
            return true;
        }
    }
    // The frost mage's spell makes pigs.
    return mentor.m_eType == Mentor::Elsmere && key == SmallPig::SPINE_RES;
}

bool isKeptSkeleton(const std::string& key, bool keepBattleMentors) {
    if (key == Hero::SPINE_RES) {
        return true;
    }
    if (!keepBattleMentors) {
        return false;
    }
    const std::vector<Mentor::BasicInfo>& mentors = Player::getInstance()->m_vMentorInfos;
    // With no assisting heroes in the player's list this is false, so only the hero's skeleton
    // stays.
    return std::any_of(mentors.begin(), mentors.end(), [&key](const Mentor::BasicInfo& mentor) {
        return mentor.m_nDashBoardIndex >= 0 && isSkeletonOfBattleMentor(key, mentor);
    });
}

} // namespace

UnitInterface::~UnitInterface() {
    // The skeleton can outlive its unit (something else may still hold it): it must not call into the
    // helper that is deleted with the unit.
    if (skeleton) {
        // The destructor body runs before the members are destroyed, so eventHelper still exists
        // while the listeners are detached.
        skeleton->setStartListener(nullptr);
        skeleton->setEndListener(nullptr);
        skeleton->setCompleteListener(nullptr);
        skeleton->setEventListener(nullptr);
    }
}

// --- skeleton cache

void UnitInterface::addSpine2Cache(const std::string& name, float scale) {
    if (s_skeleRendererCache.count(name) > 0) {
        return;
    }
    engine::SkeletonRenderer* renderer =
        engine::SkeletonRenderer::createWithFile(name + ".json", name + ".atlas", scale);
    // A failed load leaves no entry, so a later call with the same name tries again.
    if (renderer) {
        s_skeleRendererCache.emplace(name, renderer);
    }
}

void UnitInterface::clearSpineCache(bool keepBattleMentors) {
    for (auto entry = s_skeleRendererCache.begin(); entry != s_skeleRendererCache.end();) {
        if (isKeptSkeleton(entry->first, keepBattleMentors)) {
            ++entry;
        } else {
            // erase returns the next entry; advancing the erased iterator instead would be
            // undefined.
            entry = s_skeleRendererCache.erase(entry);
        }
    }
}

engine::SkeletonAnimation* UnitInterface::createSkeletonAnimation() const {
    // find leaves the map alone on a miss. Indexing with [] would insert a null entry, and
    // addSpine2Cache would then take the name as loaded and skip it.
    const auto cached = s_skeleRendererCache.find(skeletonRes);
    if (cached == s_skeleRendererCache.end()) {
        return nullptr;
    }
    return engine::SkeletonAnimation::createWithRenderer(cached->second.get());
}

// --- making

bool UnitInterface::init() {
    if (!AttackTarget::init()) {
        return false;
    }
    // Has to precede makeSkeleton, which reads skeletonRes, timeScale and armatureScale.
    initBasicProperty();
    // A skipped skeleton is not a failure: the unit is built with a null skeleton, which is why
    // the other methods test for it.
    if (!isSkeletonSkipped() && !makeSkeleton()) {
        return false;
    }
    if (isHero || BattleScene::s_ptrBattleScene) {
        initHpBar();
    }
    return true;
}

bool UnitInterface::isSkeletonSkipped() const {
    // A menu shows assisting heroes as still pictures on a device short of memory.
    return isMentor && !BattleScene::s_ptrBattleScene && Player::getInstance()->m_bLowDeviceMemory;
}

bool UnitInterface::makeSkeleton(SkeletonListeners listeners) {
    engine::SkeletonAnimation* made = createSkeletonAnimation();
    if (!made) {
        engine::log("UnitInterface: skeleton '%s' is not in the skeleton cache; load it with addSpine2Cache "
                    "before building the unit",
                    skeletonRes.c_str());
        return false;
    }
    skeleton = made;
    // Runs before any listener is attached, so starting this first idle animation is not reported
    // to eventHelper.
    skeleton->setAnimation(0, ARMATURE_STATE[UnitStateIdle], true);
    addChild(skeleton.get());
    skeleton->setTimeScale(timeScale);
    skeleton->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    if (const engine::SkeletonData* data = skeleton->getSkeletonData()) {
        // Data of 200 x 300 at an armatureScale of 0.5 gives a content size of 100 x 150.
        setContentSize(engine::Size(data->getWidth() * armatureScale, data->getHeight() * armatureScale));
    }
    UnitInterface* owner = this; // the listeners are removed before the owner goes
    skeleton->setEndListener([owner](int track) {
        // The helper is looked up at each event rather than captured, so it may be set or replaced
        // after the skeleton is made.
        if (owner->eventHelper) {
            owner->eventHelper->endListener(track);
        }
    });
    skeleton->setCompleteListener([owner](int track, int loopCount) {
        if (owner->eventHelper) {
            owner->eventHelper->loopCompleteListener(track, loopCount);
        }
    });
    if (listeners == SkeletonListeners::EndAndCompletion) {
        return true;
    }
    skeleton->setStartListener([owner](int track) {
        if (owner->eventHelper) {
            owner->eventHelper->startListener(track);
        }
    });
    skeleton->setEventListener([owner](int track, const engine::SkeletonEvent& event) {
        if (owner->eventHelper) {
            owner->eventHelper->eventListener(track, event);
        }
    });
    return true;
}

// --- small queries

float UnitInterface::getUnitHeight() const {
    const engine::SkeletonData* data = skeleton ? skeleton->getSkeletonData() : nullptr;
    if (!data) {
        return getContentSize().height;
    }
    // Data 600 high at armatureScale 0.5 gives 300: a soldier then returns 320, a PyrelleType boss
    // 100 and a MorzekhType boss 220. The offsets are plain pixels, not scaled.
    float height = data->getHeight() * armatureScale;
    if (dynamic_cast<const Soldier*>(this)) {
        height += 20;
    }
    if (const auto* boss = dynamic_cast<const Boss*>(this)) {
        if (boss->bossType == Boss::PyrelleType) {
            height -= 200;
        } else if (boss->bossType == Boss::MorzekhType) {
            height -= 80;
        }
    }
    return height;
}

std::string UnitInterface::getArmatureAnimationName() const {
    const engine::SkeletonAnimationData* playing = skeleton ? skeleton->getCurrentAnimation(0) : nullptr;
    return playing ? playing->name : std::string();
}

// --- health bar

void UnitInterface::initHpBar() {
    hpBarBg = engine::Sprite::createWithSpriteFrameName("unit_life_bg.png");
    // Without the background no fill is made either; both pointers stay null and the later bar
    // methods do nothing.
    if (!hpBarBg) {
        return;
    }
    hpBarBg->setPosition(0, getUnitHeight());
    addChild(hpBarBg);
    hpBar = engine::ui::LoadingBar::create("unit_life.png", engine::ui::TextureResType::PLIST);
    if (hpBar) {
        hpBar->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        hpBar->setPosition(engine::Vec2(1, 5));
        hpBarBg->addChild(hpBar);
    }
    hpBarBg->setVisible(hpBarAlwaysShown);
}

void UnitInterface::setHpBarPercent() {
    if (hpBar) {
        // The casts keep the division out of integers: 45 of 180 hit points gives 25. A maxHp of 0
        // shows an empty bar instead of dividing by zero.
        hpBar->setPercent(maxHp > 0 ? static_cast<float>(hp) * 100.f / static_cast<float>(maxHp) : 0.f);
    }
}

void UnitInterface::setHpBarStatus() {
    setHpBarPercent();
    if (!hpBarBg) {
        return;
    }
    // Restarts the 3 seconds. Without it, after hits at 0 s and 2 s, the first sequence would
    // still end at 3 s and could hide the bar one second after the second hit.
    hpBarBg->stopAllActions();
    engine::FiniteTimeAction* showOrHide =
        !isInDeathState() ? static_cast<engine::FiniteTimeAction*>(engine::Show::create())
                          : engine::Hide::create();
    engine::WeakRef<UnitInterface> self(this);
    hpBarBg->runAction(engine::Sequence::create(
        showOrHide, engine::DelayTime::create(3.f), engine::CallFuncN::create([self](engine::Node* bar) {
            // Judged when the delay ends, not when it was started, so a unit that died meanwhile
            // loses its bar even with hpBarAlwaysShown. An expired reference hides it as well.
            bar->setVisible(self && self->hpBarAlwaysShown && !self->isInDeathState());
        })));
}

void UnitInterface::setHintImage(bool visible) {
    // deadAfterAttacked calls this for units with or without a hint, so null is an ordinary case.
    if (hintImage) {
        hintImage->setVisible(visible);
    }
}
