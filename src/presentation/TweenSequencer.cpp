/*
 * Plays a list of steps, each with a tween sequence and a list of actions that call back into this
 * component. Enabling only marks a play as pending; LateUpdate starts it. Play walks the steps in
 * one go, and m_SequenceNumber tells the called methods which step they act on. Speed, ease and
 * shape are stored in the step and read when a tween is built, so a setting must run before the
 * tween it is meant for. m_Started keeps the handles for Kill and Complete, and m_Running counts
 * the unfinished steps until onComplete is raised.
 */
#include "presentation/TweenSequencer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace
{
// Lowest overshoot and period the setters store.
constexpr float kMinShape = 0.1f;

// The mean of a rectangle's four world corners, in the canvas's local space (world space
// without a canvas).
glm::vec3 Centre(const RectTransform& rect, const RectTransform* canvas)
{
    // Corners (0,0), (4,0), (4,2) and (0,2) give (2,1). Taking the centre makes two rectangles
    // comparable whatever their pivots and anchors are.
    glm::vec3 sum(0.0f);
    for (const glm::vec3& corner : rect.GetWorldCorners())
        sum += canvas ? canvas->transform().InverseTransformPoint(corner) : corner;
    return sum * 0.25f;
}

// A plain decimal number: an optional minus, digits with an optional point (at least one digit),
// an optional exponent. The browser's C++ library has no std::from_chars for floats, so the
// text is checked here and converted by strtof, which would also take spaces, hex and words.
bool IsDecimal(std::string_view text)
{
    // The digits helper moves this same index, so each part continues where the last one stopped.
    // "-1.5e3", ".5" and "5." pass; ".", "1e" and "1.2.3" do not, the last because text is left
    // over at the end.
    size_t i = 0;
    auto digits = [&]
    {
        const size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}
} // namespace

Sequence& TweenSequencer::AddStep(std::string description, RectTransform* object)
{
    Sequence& step = m_Sequence.emplace_back();
    step.m_Description = std::move(description);
    step.m_ObjectToAnimate = object;
    return step;
}

// ---------------------------------------------------------------- playing

void TweenSequencer::OnEnable()
{
    // The scripts run at the end of the frame, once the layout of the screen that was just
    // switched on is in place (MoveToAnchor measures it).
    m_Pending = true;
}

void TweenSequencer::LateUpdate()
{
    if (!m_Pending)
        return;
    m_Pending = false;
    Play();
}

void TweenSequencer::OnDisable()
{
    // Also drops a play that was asked for in this frame but has not begun.
    m_Pending = false;
    Kill();
}

void TweenSequencer::Play()
{
    // A restart ends the previous sequences first, so two plays never drive the same objects
    // together.
    Kill();
    // The actions below measure rectangles while they build, so the layout has to be up to date
    // before the first one runs.
    Canvas::ForceUpdateCanvases();
    m_Building = true;
    // Set to the full count before any step is built, so a step that finishes early cannot bring
    // it to 0 while others are still to come.
    m_Running = static_cast<int>(m_Sequence.size());
    // Lets the callbacks find out whether this component still exists before they touch its
    // members.
    std::weak_ptr<void> alive = AliveToken();
    for (std::size_t i = 0; i < m_Sequence.size(); ++i)
    {
        m_SequenceNumber = static_cast<int>(i);
        Sequence& step = m_Sequence[i];
        step.m_TweenSequence = Tween::MakeSequence(&gameObject());
        step.m_TweenSequence.SetUseRealTime(true);
        step.m_TweenSequence.OnComplete(
            [this, alive]
            {
                // The token is tested first because m_Running is itself a member. A count of 0
                // means the play was killed or has already ended, so a late completion is ignored.
                if (alive.expired() || m_Running <= 0)
                    return;
                if (--m_Running == 0)
                    onComplete.Raise();
            });
        // Recorded before the step's actions run, so a Kill called from one of them reaches this
        // sequence too.
        m_Started.push_back(step.m_TweenSequence);
        for (const Sequence::Action& action : step.m_SequenceEvent)
            if (action)
                action(*this);
    }
    m_Building = false;
}

bool TweenSequencer::isPlaying() const
{
    // A play waiting for LateUpdate counts as playing, so a caller that asks right after enabling
    // is not told it is over.
    return m_Pending || m_Running > 0;
}

void TweenSequencer::Kill()
{
    // Only what this component started: other tweens on the same objects (a screen slide, a
    // pulse) are not ours to stop.
    m_Running = 0;
    // With the count already at 0, a completion set off by Cancel raises nothing. Swapping the
    // list out first means that a play started meanwhile fills a fresh list and does not disturb
    // this loop.
    std::vector<SequenceHandle> started;
    started.swap(m_Started);
    for (SequenceHandle& sequence : started)
        sequence.Cancel();
}

void TweenSequencer::Complete()
{
    // A play still waiting for LateUpdate is built now, so that there is something to complete;
    // clearing the flag keeps LateUpdate from playing it a second time.
    if (m_Pending)
    {
        m_Pending = false;
        Play();
    }
    // Completing may raise onComplete, whose subscribers may start a new play: walk a copy.
    const std::vector<SequenceHandle> started = m_Started;
    for (SequenceHandle sequence : started)
        sequence.Complete();
}

Sequence* TweenSequencer::Current(const char* action)
{
    // The number keeps its last value after a play, so a setting called later goes to the step
    // built last.
    if (m_SequenceNumber < 0 || m_SequenceNumber >= static_cast<int>(m_Sequence.size()))
    {
        Log::Warning(std::string("[TweenSequencer] ") + action + ": no step " +
                     std::to_string(m_SequenceNumber));
        return nullptr;
    }
    return &m_Sequence[static_cast<std::size_t>(m_SequenceNumber)];
}

Sequence* TweenSequencer::Animated(const char* action)
{
    // Stricter than Current: a tween also needs an object and a running build, while a setting
    // needs only the step.
    Sequence* step = Current(action);
    if (!step)
        return nullptr;
    if (!step->m_ObjectToAnimate)
    {
        Log::Warning(std::string("[TweenSequencer] ") + action + ": step " +
                     std::to_string(m_SequenceNumber) + " (" + step->m_Description +
                     ") has no object to animate; skipped");
        return nullptr;
    }
    // Outside a build the step's sequence belongs to an earlier play, so nothing may be added to
    // it.
    if (!m_Building)
    {
        Log::Warning(std::string("[TweenSequencer] ") + action + " outside a play; skipped");
        return nullptr;
    }
    return step;
}

void TweenSequencer::AppendTween(Sequence& step, TweenHandle tween, bool shaped)
{
    // Ease and speed are fixed per tween here; changing the step's settings afterwards affects
    // only the tweens that follow. Fades pass false for the shape, so overshoot and period reach
    // moves and scales only.
    tween.SetEase(step.m_EaseType).SetUseRealTime(true);
    if (shaped)
        tween.SetOvershoot(step.m_Overshoot).SetPeriod(step.m_Period);
    step.m_TweenSequence.Append(tween);
}

// ---------------------------------------------------------------- step settings

void TweenSequencer::SetObjectToMove(RectTransform* object)
{
    if (Sequence* step = Current("SetObjectToMove"))
        step->m_ObjectToAnimate = object;
}

void TweenSequencer::SetSpeed(float speed)
{
    if (Sequence* step = Current("SetSpeed"))
        step->m_Speed = speed;
}

void TweenSequencer::SetEaseType(int ease)
{
    Sequence* step = Current("SetEaseType");
    if (!step)
        return;
    // Valid numbers run from 0 to kEaseTypeCount - 1; the cast below relies on this test.
    if (ease < 0 || ease >= kEaseTypeCount)
    {
        Log::Warning("EaseType is not valid\nSetting to linear.");
        step->m_EaseType = EaseType::linear;
        return;
    }
    step->m_EaseType = static_cast<EaseType>(ease);
}

void TweenSequencer::SetEaseType(std::string_view name)
{
    if (Sequence* step = Current("SetEaseType"))
        step->m_EaseType = ParseEase(name);
}

void TweenSequencer::SetOvershoot(float overshoot)
{
    // A value under the limit becomes 1 and is not raised to the limit: 0.05 gives 1, while 0.1
    // stays 0.1.
    if (Sequence* step = Current("SetOvershoot"))
        step->m_Overshoot = overshoot < kMinShape ? 1.0f : overshoot;
}

void TweenSequencer::SetPeriod(float period)
{
    // Here a small value is raised to the limit: 0.05 gives 0.1.
    if (Sequence* step = Current("SetPeriod"))
        step->m_Period = period < kMinShape ? kMinShape : period;
}

void TweenSequencer::SetSpeedAndEase(std::string_view text)
{
    Sequence* step = Current("SetSpeedAndEase");
    if (!step)
        return;
    const std::vector<std::string> pieces = Split(text);
    // A wrong count resets both settings, so a half-read text never mixes with older values.
    if (pieces.size() != 2)
    {
        Log::Warning("Number of entries != 2 in SetSpeedAndEase\nSetting Default values.");
        step->m_Speed = 0.0f;
        step->m_EaseType = EaseType::linear;
        return;
    }
    step->m_Speed = ParseNumber(pieces[0]);
    step->m_EaseType = ParseEase(pieces[1]);
}

void TweenSequencer::SetSpeedEaseOvershootAndPeriod(std::string_view text)
{
    Sequence* step = Current("SetSpeedEaseOvershootAndPeriod");
    if (!step)
        return;
    const std::vector<std::string> pieces = Split(text);
    if (pieces.size() != 4)
    {
        Log::Warning("Number of entries != 4 in SetSpeedEaseOvershootAndPeriod\nSetting Default values.");
        step->m_Speed = 0.0f;
        step->m_EaseType = EaseType::linear;
        step->m_Overshoot = 1.0f;
        step->m_Period = 0.3f;
        return;
    }
    step->m_Speed = ParseNumber(pieces[0]);
    step->m_EaseType = ParseEase(pieces[1]);
    // Unlike in SetOvershoot, a small overshoot is raised to 0.1 here. A piece that is not a
    // number parses as 0 and so ends at 0.1 as well.
    step->m_Overshoot = std::max(kMinShape, ParseNumber(pieces[2]));
    step->m_Period = std::max(kMinShape, ParseNumber(pieces[3]));
}

// ---------------------------------------------------------------- tweens

void TweenSequencer::MoveToAnchor(RectTransform* destination)
{
    Sequence* step = Animated("MoveToAnchor");
    if (!step)
        return;
    if (!destination)
    {
        Log::Warning("[TweenSequencer] MoveToAnchor: no destination; skipped");
        return;
    }
    RectTransform& object = *step->m_ObjectToAnimate;
    // With centres at (300,20) and (100,50) the offset is (200,-30), so an anchored position of
    // (10,0) leads to (210,-30). Both are measured during the build, before earlier moves of this
    // step have shifted the object.
    const glm::vec3 offset = Centre(*destination, m_Canvas) - Centre(object, m_Canvas);
    const glm::vec2 anchored = object.anchoredPosition();
    const glm::vec3 target(anchored.x + offset.x, anchored.y + offset.y, offset.z);
    AppendTween(*step, UiTween::AnchoredPosition3D(object, target, step->m_Speed), true);
}

void TweenSequencer::MoveLocalXY(std::string_view text)
{
    Sequence* step = Animated("MoveLocalXY");
    if (!step)
        return;
    const std::vector<std::string> pieces = Split(text);
    // Also the target after a wrong count: the move is still appended and leads to the anchored
    // origin.
    glm::vec3 target(0.0f);
    if (pieces.size() == 2)
        target = {ParseNumber(pieces[0]), ParseNumber(pieces[1]), 0.0f};
    else
        Log::Warning("Number of entries != 2 in MoveLocal\nSetting Default values.");
    AppendTween(*step, UiTween::AnchoredPosition3D(*step->m_ObjectToAnimate, target, step->m_Speed), true);
}

void TweenSequencer::ScaleLocalXY(std::string_view text)
{
    Sequence* step = Animated("ScaleLocalXY");
    if (!step)
        return;
    const std::vector<std::string> pieces = Split(text);
    // After a wrong count the object is scaled to 1, its plain size; a single piece that is not a
    // number counts as 0 instead.
    glm::vec3 target(1.0f);
    if (pieces.size() == 2)
        target = {ParseNumber(pieces[0]), ParseNumber(pieces[1]), 1.0f};
    else
        Log::Warning("Number of entries != 2 in MoveLocal\nSetting Default values.");
    AppendTween(*step, Tween::Scale(step->m_ObjectToAnimate->gameObject(), target, step->m_Speed), true);
}

void TweenSequencer::SetAlpha(float alpha)
{
    Sequence* step = Animated("SetAlpha");
    if (!step)
        return;
    // The fade acts on the group, so the object needs one of its own; SetImageAlpha fades a
    // Graphic instead.
    CanvasGroup* group = step->m_ObjectToAnimate->gameObject().GetComponent<CanvasGroup>();
    if (!group)
    {
        Log::Warning("[TweenSequencer] SetAlpha: " + step->m_ObjectToAnimate->gameObject().name() +
                     " has no canvas group; skipped");
        return;
    }
    AppendTween(*step, UiTween::Alpha(*group, alpha, step->m_Speed), false);
}

void TweenSequencer::SetImageAlpha(float alpha)
{
    Sequence* step = Animated("SetImageAlpha");
    if (!step)
        return;
    Graphic* image = step->m_ObjectToAnimate->gameObject().GetComponent<Graphic>();
    if (!image)
    {
        Log::Warning("[TweenSequencer] SetImageAlpha: " + step->m_ObjectToAnimate->gameObject().name() +
                     " has no image; skipped");
        return;
    }
    AppendTween(*step, UiTween::Alpha(*image, alpha, step->m_Speed), false);
}

// ---------------------------------------------------------------- timing and switches

void TweenSequencer::SetDelay(float delay)
{
    Sequence* step = Current("SetDelay");
    // Needs no object to animate, and outside a build it does nothing without a warning.
    if (step && m_Building)
        step->m_TweenSequence.AddDelay(delay);
}

void TweenSequencer::EnableObject(GameObject* object)
{
    Sequence* step = Current("EnableObject");
    if (!step || !m_Building || !object)
        return;
    // The callback runs when the sequence reaches it, possibly long after this call. The token
    // shows whether the object behind the raw pointer still exists by then.
    std::weak_ptr<void> alive = object->AliveToken();
    step->m_TweenSequence.AppendCallback(
        [object, alive]
        {
            if (!alive.expired())
                object->SetActive(true);
        });
}

void TweenSequencer::DisableObject(GameObject* object)
{
    Sequence* step = Current("DisableObject");
    if (!step || !m_Building || !object)
        return;
    // The same guard as in EnableObject: the pointer is used only while the token is alive.
    std::weak_ptr<void> alive = object->AliveToken();
    step->m_TweenSequence.AppendCallback(
        [object, alive]
        {
            if (!alive.expired())
                object->SetActive(false);
        });
}

void TweenSequencer::ResetVariables(std::vector<Sequence>& seq, int i)
{
    // An index outside the list changes nothing. For a valid one the description, the animated
    // object and the actions are kept, so the step can still be played.
    if (i < 0 || i >= static_cast<int>(seq.size()))
        return;
    Sequence& step = seq[static_cast<std::size_t>(i)];
    step.m_ObjectDestination = nullptr;
    step.m_Speed = 0.0f;
    step.m_EaseType = EaseType::easeOutQuad;
    step.m_Overshoot = 0.0f;
    step.m_Period = 0.0f;
    step.m_LocalRotation = 0.0f;
    step.m_Scale = 0.0f;
    step.m_Colour = Color::White();
    step.m_Alpha = 1.0f;
}

// ---------------------------------------------------------------- parsing

std::vector<std::string> TweenSequencer::Split(std::string_view text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Runs one past the end so that the last piece is closed too. In "1, 2" the comma closes "1",
    // the space after it finds nothing to close, and the end closes "2"; an empty text gives no
    // pieces.
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && text[i] != ',' && text[i] != ' ')
            continue;
        if (i > start)
            pieces.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

float TweenSequencer::ParseNumber(std::string_view piece)
{
    float value = 0.0f;
    const char* first = piece.data();
    const char* last = piece.data() + piece.size();
    // IsDecimal accepts only a minus, so a leading plus is taken off here.
    if (!piece.empty() && *first == '+')
        ++first;
    const std::string_view number(first, static_cast<size_t>(last - first));
    bool inRange = false;
    if (IsDecimal(number))
    {
        // strtof sets errno on a range error but does not clear it on success, so an old value
        // would be misread. "1e99" passes the format test but overflows a float, and so ends as 0
        // with a warning.
        errno = 0;
        value = std::strtof(std::string(number).c_str(), nullptr);
        inRange = errno != ERANGE;
    }
    if (piece.empty() || !inRange || !std::isfinite(value))
    {
        Log::Warning("Value is not a number.\nSetting to zero");
        return 0.0f;
    }
    return value;
}

EaseType TweenSequencer::ParseEase(std::string_view piece)
{
    // An unknown name falls back to linear, so the tween still runs.
    if (const std::optional<EaseType> ease = EaseTypeFromName(piece))
        return *ease;
    Log::Warning("EaseType is not valid\nSetting to linear.");
    return EaseType::linear;
}
