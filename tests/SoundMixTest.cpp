// How the sounds are mixed, as a listener hears them: the music goes down while a voice speaks
// and comes back after, a voice never starts under a jingle, and every spoken line of every scene
// plays louder than every effect there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RecordingSpeakers.h"
#include "RestaurantFixture.h"
#include "bake/SoundBank.h"
#include "platform/AudioSource.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "scenes/GameSetup.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

using Kind = engine::SoundDef::Kind;

// A small world with one source for each kind of sound, each object named after its clip. The
// recording backend takes the place of real speakers and tells when a sound started and how loud
// the music is.
class Mixing : public ::testing::Test {
protected:
    engine::World world{1};
    RecordingSpeakers speakers{world};

    Mixing() {
        auto& res = world.resources();
        res.addSound("Loop", {.kind = Kind::Music, .duration = 8.0f});
        res.addSound("Jingle", {.kind = Kind::Fanfare, .duration = 1.0f});
        // No duration is given for the spoken clips; the mixer works their length out from the
        // words, so changing the text changes the timing of the tests.
        res.addSound("Line", {.kind = Kind::Speech, .text = "Put the food in its bucket!"});
        res.addSound("Tick", {.kind = Kind::Click, .duration = 0.5f});
        res.addSound("Word", {.kind = Kind::Speech, .text = "Hello!"});
        for (const char* clip : {"Loop", "Jingle", "Line", "Tick", "Word"})
            world.create(clip).addComponent<engine::AudioSource>(clip, 1.0f, clip == std::string("Loop"));
        // Attached before the loop starts, so the recorder sees the music from its first frame.
        world.audio().setBackend(&speakers);
        world.find("Loop")->getComponent<engine::AudioSource>()->play();
        world.step(kDt);
    }
    // The recorder is declared after the world and so is destroyed before it. Detaching here,
    // ahead of both, keeps the world from holding a pointer to a recorder that is gone.
    ~Mixing() override { world.audio().setBackend(nullptr); }

public:
    // Public because the cases below call it through a reference to this base class, which
    // protected access would not allow from a derived test.
    void play(const char* source) { world.find(source)->getComponent<engine::AudioSource>()->play(); }
    void seconds(float s) {
        // Rounded to whole frames: half a second is 30 steps, and a float division that lands just
        // under a whole number does not lose one. A span of kDt gives exactly one step.
        for (int i = 0; i < static_cast<int>(std::lround(s / kDt)); ++i) world.step(kDt);
    }
};

TEST_F(Mixing, TheMusicGoesDownWhileAVoiceSpeaksAndComesBackAfter) {
    const float line = world.audio().length("Line");
    ASSERT_GT(line, 1.0f) << "six words take a while to say";
    EXPECT_EQ(speakers.musicDb(), 0.0f);
    play("Line");
    world.step(kDt);
    // A negative start means that the clip has not begun. The voice waits through this frame and
    // begins in the next one if no jingle has turned up.
    EXPECT_LT(speakers.startOf("Line"), 0.0) << "a voice gives a jingle a frame to come first";
    world.step(kDt);
    const double start = speakers.startOf("Line");
    ASSERT_GE(start, 0.0) << "nothing holds the voice back";
    // Sampled through the line: lowered by 10 dB or more from a tenth of a second in to its end.
    float highest = -100.0f;
    // Runs on the unscaled clock and stops a frame before the line ends, so the music's return is
    // not sampled.
    for (double t = world.time().unscaledTime; t < start + line - kDt; t = world.time().unscaledTime) {
        world.step(kDt);
        // The first tenth of a second is left out to give the music time to sink. Keeping the
        // highest value means that a single loud moment fails the test.
        if (t > start + 0.1) highest = std::max(highest, speakers.musicDb());
    }
    EXPECT_LE(highest, -10.0f);
    EXPECT_LE(world.audio().musicDb(), -10.0f);
    // One line for the whole spoken text: the music goes down once and does not pump up and down
    // within it.
    EXPECT_EQ(world.log().count("audio: music lowered"), 1);
    seconds(0.6f);
    EXPECT_EQ(speakers.musicDb(), 0.0f) << "back to its level after the line";
    EXPECT_EQ(world.log().count("audio: music back"), 1);
    // Effects do not lower it.
    play("Tick");
    seconds(0.2f);
    EXPECT_EQ(speakers.musicDb(), 0.0f);
}

// Each case asks for sounds in a different order and then measures from the start of the first
// sound to the start of the voice. A voice asked for half-way through the one-second jingle must
// therefore still start 1 second after the jingle did, not 1.5.
TEST_F(Mixing, AVoiceAskedForUnderAJingleOrAVoiceStartsAsItEnds) {
    struct Case {
        const char* what;
        std::function<void(Mixing&)> ask;
        double jingleToVoice;  ///< seconds from the jingle's start to the voice's, at least
    } cases[] = {
        {"the voice first, the jingle later in the frame", [](Mixing& m) { m.play("Line");
             m.play("Jingle"); }, 1.0},
        {"the jingle a frame after the voice, as a watch on the scene plays it",
         [](Mixing& m) {
             m.play("Line");
             m.seconds(kDt);
             m.play("Jingle");
         },
         1.0},
        {"the jingle first", [](Mixing& m) { m.play("Jingle");
             m.play("Line"); }, 1.0},
        {"the voice half-way through the jingle",
         [](Mixing& m) {
             m.play("Jingle");
             m.seconds(0.5f);
             m.play("Line");
         },
         1.0},
        {"a voice after a voice",
         [](Mixing& m) {
             m.play("Word");
             m.play("Line");
         },
         -1.0},
        {"an effect holds nothing back", [](Mixing& m) { m.play("Tick");
             m.play("Line"); }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seconds(5.0f);  // what the case before played has ended
        // Old starts would otherwise be taken for those of this case.
        speakers.started.clear();
        c.ask(*this);
        seconds(1.5f);
        seconds(1.0f);
        // The first voice waits for nothing; a negative span stands for its length.
        const double first = std::max({speakers.startOf("Jingle"), speakers.startOf("Tick"), speakers.startOf("Word")});
        const double after = c.jingleToVoice >= 0.0 ? c.jingleToVoice : world.audio().length("Word");
        const double voice = speakers.startOf("Line");
        ASSERT_GE(first, 0.0);
        ASSERT_GE(voice, 0.0);
        EXPECT_GE(voice - first, after - 1e-6);
        // Two and a half frames of leeway, about 0.04 seconds. For the effect this is the real
        // check: a voice that waited for the half-second tick would start far too late.
        EXPECT_LT(voice - first, after + 2.5 * kDt) << "and not much later";
    }
}

class ShiftSounds : public RestaurantFixture {};

TEST_F(ShiftSounds, TheCheerFollowsTheFanfare) {
    RecordingSpeakers speakers(world);
    world.audio().setBackend(&speakers);
    startShift(3);
    seconds(8.0f);
    // Meets the target of level 3, which sets off the fanfare and the cheer together; the cheer
    // has to wait its turn.
    GamePlay::CollectedCoinsCount = 600;
    seconds(3.0f);
    const double fanfare = speakers.startOf("Task"), cheer = speakers.startOf("Front");
    ASSERT_GE(fanfare, 0.0);
    ASSERT_GE(cheer, 0.0);
    EXPECT_GE(cheer - fanfare, world.audio().length("Task1") - 1e-6);
    EXPECT_EQ(world.log().count("audio: Front"), 1) << "the log tells the cheer waited";
    // The recorder lives only as long as this function, while the world belongs to the fixture and
    // goes on after it, so it has to be detached first.
    world.audio().setBackend(nullptr);
}

// With nobody served, the count of missed customers gives the number that left. If 12 left, there
// must be 12 grumbles and from 12 to 16 worries, the spare four being customers still waiting.
TEST_F(ShiftSounds, NobodyServedEachCustomerWorriesOnceAndGrumblesOnceAsItLeaves) {
    startShift(1, {{"Demo", 1}});
    seconds(90.0f);
    const int left = GamePlay::CustomerMiss;
    ASSERT_GT(left, 10) << "customers came, waited and left";
    EXPECT_EQ(world.log().count("sound: GrumbleSound"), left);
    // Those still seated may have worried already; none worries twice.
    const int worried = world.log().count("sound: WorriedSound");
    EXPECT_GE(worried, left);
    EXPECT_LE(worried, left + 4);
}

/// The loudness a source plays its clip at: the baked sound's RMS level in dB, plus its volume's.
struct Heard {
    std::string source, clip;
    double db;
};

// Goes through the object and all its descendants, with no check for active state, so sources on
// hidden panels count too. The pointers belong to the world and must not be used after it is gone.
void collectSources(const engine::Object& o, std::vector<const engine::AudioSource*>& out) {
    for (const auto& c : o.components())
        if (const auto* s = dynamic_cast<const engine::AudioSource*>(c.get())) out.push_back(s);
    for (int i = 0; i < o.childCount(); ++i) collectSources(*o.child(i), out);
}

TEST(Loudness, EverySpokenLineIsAtLeastThreeDecibelsAboveEveryEffectInItsSceneAndAboutAsLongAsReckoned) {
    const bake::SoundBank bank;
    std::map<std::string, double> rmsDb;  // by clip: the bake is slow, each clip is made once
    std::map<std::string, double> seconds;
    // Also fills in the clip's length as a side effect, so the length may be read only after this
    // has been called for the same clip.
    const auto levelOf = [&](const engine::SoundDef& def, const std::string& clip) {
        if (!rmsDb.count(clip)) {
            const std::vector<int16_t> pcm = bank.synthesize(def);
            seconds[clip] = static_cast<double>(pcm.size()) / bake::SoundBank::kSampleRate;
            double sum = 0.0;
            for (int16_t v : pcm) sum += static_cast<double>(v) * v;
            // Mean square against full scale, in decibels: a steady full-scale signal gives 0 dB,
            // and one at half that amplitude about -6 dB.
            rmsDb[clip] = 10.0 * std::log10(sum / static_cast<double>(pcm.size()) / (32768.0 * 32768.0));
        }
        return rmsDb[clip];
    };
    // The panels' voices say clips chosen as they open, at full volume: every spoken clip counts.
    Heard quietestLine{"", "", 100.0};
    {
        engine::World world{1};
        game::prepare(world);
        for (const std::string& clip : world.resources().soundNames()) {
            if (world.audio().busOf(clip) != engine::Bus::Voice) continue;
            const double db = levelOf(world.resources().sound(clip), clip);
            if (db < quietestLine.db) quietestLine = {"a panel's voice", clip, db};
            // Without the baked sound (headless), the mixer reckons a line's length from its words.
            EXPECT_NEAR(world.audio().length(clip), seconds[clip], std::max(0.3, 0.25 * seconds[clip])) << clip;
        }
    }
    for (int scene = 0; scene < game::sceneCount(); ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        engine::World world{1};
        game::prepare(world);
        world.loadSceneNow(scene);
        std::vector<const engine::AudioSource*> sources;
        for (const engine::Object* root : world.roots()) collectSources(*root, sources);
        // The coin is looked up by name as well. Should it already be among the sources, nothing
        // changes, since only the quietest and the loudest are kept.
        if (const engine::Object* coin = world.findAny("Coin")) collectSources(*coin, sources);
        // Starting from the quietest panel line means that a scene without a voice of its own is
        // still held to the rule.
        Heard quietestVoice = quietestLine, loudestEffect{"", "", -100.0};
        for (const engine::AudioSource* s : sources) {
            const engine::Bus bus = world.audio().busOf(s->clip());
            if (bus == engine::Bus::Music || !world.resources().hasSound(s->clip())) continue;
            const double db = levelOf(world.resources().sound(s->clip()), s->clip());
            // Volume is turned into decibels and added: 0.5 takes off about 6 dB. A volume of 0
            // gives minus infinity, so a muted effect can never be the loudest.
            const Heard h{s->object().name(), s->clip(), db + 20.0 * std::log10(s->volume())};
            if (bus == engine::Bus::Voice && h.db < quietestVoice.db) quietestVoice = h;
            if (bus != engine::Bus::Voice && h.db > loudestEffect.db) loudestEffect = h;
        }
        // The starting value is still there, so the scene has no effect to compare with.
        if (loudestEffect.db == -100.0) continue;
        EXPECT_GE(quietestVoice.db - loudestEffect.db, 3.0)
            << quietestVoice.source << " (" << quietestVoice.clip << ") at " << quietestVoice.db << " dB, "
            << loudestEffect.source << " (" << loudestEffect.clip << ") at " << loudestEffect.db << " dB";
    }
}

}  // namespace
