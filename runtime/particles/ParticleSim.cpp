/*
 * Turns JSON settings into a checked ParticleConfig and runs one emitter from it. FromJson reads
 * each object through a FieldReader, which keeps the first problem met and reports names nobody
 * read. ParticleSim::Update moves and culls the live particles, then walks the emission cycle in
 * segments and calls Spawn with the age each new particle has reached by the end of the step. Move
 * serves live and new particles alike, so both follow the same path. All randomness comes from
 * rng_ through Uniform, so the order of draws decides what a seed produces.
 */
#include "runtime/particles/ParticleSim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

namespace rt {
using nlohmann::json;

namespace {

constexpr int kMaxCount = 100000;  // per burst and alive at once: far past anything drawable
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// A stream prints 0.5 where std::to_string would print 0.500000, which keeps the error messages
// short.
std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Reads the fields of one settings object, remembering the first problem met.
class FieldReader {
  public:
    // Only a reference to obj is kept, so the JSON must outlive the reader. The prefix places
    // nested errors: "bursts[1]." plus "count" reads as bursts[1].count.
    FieldReader(const json& obj, std::string prefix) : obj_(obj), prefix_(std::move(prefix)) {}

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // Later failures are dropped, so callers can run one check after another without testing Ok()
    // in between and still report the first problem.
    void Fail(const std::string& field, const std::string& what) {
        if (error_.empty()) error_ = prefix_ + field + ": " + what;
    }
    // Rejects fields nobody asked for; call after every read.
    void CheckUnknown() {
        for (const auto& [key, _] : obj_.items()) {
            if (!seen_.count(key)) Fail(key, "unknown field");
        }
    }
    // Looking a field up also marks it as known to CheckUnknown, even when it is absent. The
    // pointer leads into obj_ and is null for an absent field.
    const json* Find(const char* field) {
        seen_.insert(field);
        auto it = obj_.find(field);
        return it == obj_.end() ? nullptr : &*it;
    }

    // An absent field leaves `out` at its default. With loOpen the lower bound itself is refused:
    // duration 0 gives "expected a number above 0, got 0". An infinite hi or lo means no limit on
    // that side, but the value must still be finite and fit a float.
    void Float(const char* field, float& out, float lo, float hi, bool loOpen = false) {
        const json* v = Find(field);
        if (!v || !Ok()) return;
        // Anything that is not a number becomes NaN, so the isfinite test below refuses it
        // together with real non-finite values.
        double d = v->is_number() ? v->get<double>() : std::nan("");
        bool inRange = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() &&
                       (loOpen ? d > lo : d >= lo) && d <= hi;
        if (!inRange) {
            std::string range = std::isinf(hi) ? (loOpen ? "above " : "of at least ") + Num(lo)
                                               : "from " + Num(lo) + " to " + Num(hi);
            if (std::isinf(lo)) range = "";
            Fail(field,
                 "expected a number" + (range.empty() ? "" : " " + range) + ", got " + v->dump());
            return;
        }
        out = static_cast<float>(d);
    }
    void Int(const char* field, int& out, int lo, int hi) {
        const json* v = Find(field);
        if (!v || !Ok()) return;
        // A number written as 3.0 is a float to the JSON library and is refused. Comparing as
        // int64_t before the cast keeps a value too big for int from wrapping into range.
        if (!v->is_number_integer() || v->get<int64_t>() < lo || v->get<int64_t>() > hi) {
            Fail(field, "expected a whole number from " + std::to_string(lo) + " to " +
                            std::to_string(hi) + ", got " + v->dump());
            return;
        }
        out = static_cast<int>(v->get<int64_t>());
    }
    void Bool(const char* field, bool& out) {
        const json* v = Find(field);
        if (!v || !Ok()) return;
        if (!v->is_boolean()) {
            Fail(field, "expected true or false, got " + v->dump());
            return;
        }
        out = v->get<bool>();
    }
    // Both ends present or not, min must not exceed max.
    void Order(const char* minField, float minV, const char* maxField, float maxV) {
        // Compares the values after defaults are filled in, so giving one end alone can fail:
        // lifetimeMin 2 without lifetimeMax is compared with the default 1 and reported as "2 >
        // 1".
        if (Ok() && minV > maxV) {
            Fail(maxField, "must not be below " + std::string(minField) + " (" + Num(minV) + " > " +
                               Num(maxV) + ")");
        }
    }

  private:
    const json& obj_;
    std::string prefix_;
    std::string error_;
    std::set<std::string> seen_;
};

constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

// On success *error is left as it was, so callers must judge by the returned optional and not by
// the message.
std::optional<ParticleConfig> ParticleConfig::FromJson(const json& j, std::string* error) {
    auto fail = [&](const std::string& msg) -> std::optional<ParticleConfig> {
        if (error) *error = msg;
        return std::nullopt;
    };
    if (!j.is_object()) return fail("particle settings must be a JSON object, got " + j.dump());

    ParticleConfig c;
    FieldReader r(j, "");
    // The duration has to be read before the bursts, whose times are checked against it. Without a
    // duration in the file the limit is the default of 1 second.
    r.Float("duration", c.duration, 0, kInf, true);
    r.Float("rate", c.rate, 0, kInf);
    r.Bool("looping", c.looping);
    r.Bool("playOnAwake", c.playOnAwake);
    r.Float("lifetimeMin", c.lifetimeMin, 0, kInf, true);
    r.Float("lifetimeMax", c.lifetimeMax, 0, kInf, true);
    r.Order("lifetimeMin", c.lifetimeMin, "lifetimeMax", c.lifetimeMax);
    r.Float("speedMin", c.speedMin, -kInf, kInf);
    r.Float("speedMax", c.speedMax, -kInf, kInf);
    r.Order("speedMin", c.speedMin, "speedMax", c.speedMax);
    r.Float("sizeMin", c.sizeMin, 0, kInf);
    r.Float("sizeMax", c.sizeMax, 0, kInf);
    r.Order("sizeMin", c.sizeMin, "sizeMax", c.sizeMax);
    r.Float("sizeEnd", c.sizeEnd, 0, kInf);
    r.Float("gravity", c.gravity, -kInf, kInf);
    r.Float("rotationSpeedMin", c.rotationSpeedMin, -kInf, kInf);
    r.Float("rotationSpeedMax", c.rotationSpeedMax, -kInf, kInf);
    r.Order("rotationSpeedMin", c.rotationSpeedMin, "rotationSpeedMax", c.rotationSpeedMax);
    r.Float("radius", c.radius, 0, kInf);
    r.Float("boxW", c.boxW, 0, kInf);
    r.Float("boxH", c.boxH, 0, kInf);
    r.Float("coneAngleDeg", c.coneAngleDeg, 0, 360);
    r.Float("directionDeg", c.directionDeg, -kInf, kInf);
    r.Int("maxParticles", c.maxParticles, 0, kMaxCount);

    if (const json* s = r.Find("shape"); s && r.Ok()) {
        static const std::pair<const char*, Shape> kShapes[] = {
            {"point", Point}, {"circle", Circle}, {"box", Box}, {"cone", Cone}};
        bool found = false;
        for (const auto& [name, shape] : kShapes) {
            if (s->is_string() && s->get<std::string>() == name) {
                c.shape = shape;
                found = true;
            }
        }
        if (!found)
            r.Fail("shape",
                   "expected \"point\", \"circle\", \"box\" or \"cone\", got " + s->dump());
    }

    if (const json* b = r.Find("bursts"); b && r.Ok()) {
        if (!b->is_array()) r.Fail("bursts", "expected a list, got " + b->dump());
        for (size_t i = 0; r.Ok() && i < b->size(); ++i) {
            const std::string at = "bursts[" + std::to_string(i) + "]";
            const json& e = (*b)[i];
            if (!e.is_object()) {
                r.Fail(at, "expected {\"time\": seconds, \"count\": n}, got " + e.dump());
                break;
            }
            Burst burst{0, 0};
            FieldReader br(e, at + ".");
            // Float and Int accept an absent field silently, so the required ones are tested for
            // here first.
            if (!br.Find("time")) br.Fail("time", "missing");
            if (!br.Find("count")) br.Fail("count", "missing");
            br.Float("time", burst.time, 0, c.duration);
            br.Int("count", burst.count, 0, kMaxCount);
            br.CheckUnknown();
            if (!br.Ok()) return fail(br.Error());
            c.bursts.push_back(burst);
        }
    }

    if (const json* g = r.Find("colorOverLife"); g && r.Ok()) {
        if (!g->is_array()) r.Fail("colorOverLife", "expected a list, got " + g->dump());
        for (size_t i = 0; r.Ok() && i < g->size(); ++i) {
            const std::string at = "colorOverLife[" + std::to_string(i) + "]";
            const json& e = (*g)[i];
            if (!e.is_object()) {
                r.Fail(at, "expected {\"time\": 0..1, \"color\": [r, g, b, a]}, got " + e.dump());
                break;
            }
            FieldReader kr(e, at + ".");
            float t = 0;
            if (!kr.Find("time")) kr.Fail("time", "missing");
            kr.Float("time", t, 0, 1);
            Rgba rgba;
            const json* col = kr.Find("color");
            if (!col) kr.Fail("color", "missing");
            // Ok() also guarantees that col is not null here. Parts start at 1, so a
            // three-component colour comes out opaque.
            if (kr.Ok()) {
                bool good = col->is_array() && (col->size() == 3 || col->size() == 4);
                float parts[4] = {1, 1, 1, 1};
                for (size_t k = 0; good && k < col->size(); ++k) {
                    const json& v = (*col)[k];
                    good = v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
                    if (good) parts[k] = v.get<float>();
                }
                if (!good) {
                    kr.Fail("color", "expected [r, g, b] or [r, g, b, a] with each 0..1, got " +
                                         col->dump());
                }
                rgba = {parts[0], parts[1], parts[2], parts[3]};
            }
            kr.CheckUnknown();
            if (!kr.Ok()) return fail(kr.Error());
            c.colorOverLife.emplace_back(t, rgba);
        }
        // Evaluate needs the keys in time order. A stable sort keeps keys with equal times as
        // written, so two keys at 0.5 make a sudden change from the first colour to the second.
        std::stable_sort(c.colorOverLife.begin(), c.colorOverLife.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    if (const json* s = r.Find("sprites"); s && r.Ok()) {
        if (!s->is_array()) r.Fail("sprites", "expected a list of picture names, got " + s->dump());
        for (size_t i = 0; r.Ok() && i < s->size(); ++i) {
            const json& e = (*s)[i];
            if (!e.is_string() || e.get_ref<const std::string&>().empty()) {
                r.Fail("sprites[" + std::to_string(i) + "]",
                       "expected a picture name, got " + e.dump());
                break;
            }
            c.sprites.push_back(e.get<std::string>());
        }
    }

    // Must stay after the last Find, or valid fields would be reported as unknown.
    r.CheckUnknown();
    if (!r.Ok()) return fail(r.Error());
    return c;
}

// burstFired_ is sized from cfg_, not from the parameter, which has been moved from by then. It
// keeps one flag per burst, at the same index.
ParticleSim::ParticleSim(ParticleConfig cfg, uint32_t seed)
    : cfg_(std::move(cfg)), rng_(seed), burstFired_(cfg_.bursts.size(), false) {
    // Reserves room for at most 4096 particles up front; a larger maxParticles still works, and
    // the vector grows when it is needed.
    particles_.reserve(static_cast<size_t>(std::clamp(cfg_.maxParticles, 0, 4096)));
    if (cfg_.playOnAwake) Play();
}

// Leaves emissionOn_ alone, so an emitter switched off stays silent after Play. With the carry at
// zero the first rate particle comes 1 / rate seconds in: at rate 10, after 0.1 s.
void ParticleSim::Play() {
    cycleRunning_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    std::fill(burstFired_.begin(), burstFired_.end(), false);
}

void ParticleSim::Stop() { cycleRunning_ = false; }
void ParticleSim::Clear() { particles_.clear(); }
void ParticleSim::SetEmission(bool on) { emissionOn_ = on; }
bool ParticleSim::IsPlaying() const { return cycleRunning_ || !particles_.empty(); }
bool ParticleSim::IsEmitting() const { return cycleRunning_ && emissionOn_; }

// Uniform in [lo, hi) from the top 24 bits, so every platform draws the same numbers
// (std::uniform_real_distribution is not the same across standard libraries).
float ParticleSim::Uniform(float lo, float hi) {
    // A float holds 24 bits exactly, so u is one of the multiples of 1/2^24 from 0 to
    // 16777215/16777216. A draw is used up even when lo equals hi.
    const float u = static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * u;
}

void ParticleSim::Move(Particle& p, float dt) const {
    // Exact for constant gravity, so the path does not depend on the frame rate.
    p.x += p.vx * dt;
    // Uses vy from before the step, so it must come ahead of the line that changes vy. With
    // gravity 10 from rest, one step of 1 s falls 5 units, and two of 0.5 s fall 1.25 + 3.75, also
    // 5.
    p.y += p.vy * dt - 0.5f * cfg_.gravity * dt * dt;
    p.vy -= cfg_.gravity * dt;
    p.rot += p.rotSpeed * dt;
    p.age += dt;
}

// preAge is how long ago, in seconds, the particle was due. At the maxParticles limit it returns
// before drawing any number. Reordering the draws below, or adding one, changes every effect that
// follows for the same seed.
void ParticleSim::Spawn(float emitterX, float emitterY, float preAge) {
    if (particles_.size() >= static_cast<size_t>(cfg_.maxParticles)) return;
    Particle p{};
    p.life = Uniform(cfg_.lifetimeMin, cfg_.lifetimeMax);
    const float speed = Uniform(cfg_.speedMin, cfg_.speedMax);
    p.size0 = Uniform(cfg_.sizeMin, cfg_.sizeMax);
    p.rotSpeed = Uniform(cfg_.rotationSpeedMin, cfg_.rotationSpeedMax);
    p.sprite = cfg_.sprites.empty()
                   ? -1
                   : std::min(static_cast<int>(Uniform(0, static_cast<float>(cfg_.sprites.size()))),
                              static_cast<int>(cfg_.sprites.size()) - 1);

    float ox = 0, oy = 0, dirDeg = cfg_.directionDeg;
    switch (cfg_.shape) {
        case ParticleConfig::Point:
            dirDeg = Uniform(0, 360);
            break;
        case ParticleConfig::Circle: {
            const float a = Uniform(0, 360) * kDegToRad;
            // Area grows with the square of the radius, so without the root particles would crowd
            // the centre. A draw of 0.25 gives half the radius, which encloses a quarter of the
            // disc.
            const float r = cfg_.radius * std::sqrt(Uniform(0, 1));  // even over the disc
            ox = r * std::cos(a);
            oy = r * std::sin(a);
            dirDeg = a / kDegToRad;
            break;
        }
        case ParticleConfig::Box:
            ox = Uniform(-0.5f, 0.5f) * cfg_.boxW;
            oy = Uniform(-0.5f, 0.5f) * cfg_.boxH;
            break;
        case ParticleConfig::Cone: {
            // The offset runs along (-sin d, cos d), at right angles to the direction: at 90
            // degrees the base is horizontal. An opening of 30 then gives flight angles from 75 to
            // 105.
            const float across = Uniform(-cfg_.radius, cfg_.radius);
            const float d = cfg_.directionDeg * kDegToRad;
            ox = -std::sin(d) * across;
            oy = std::cos(d) * across;
            dirDeg = cfg_.directionDeg + Uniform(-0.5f, 0.5f) * cfg_.coneAngleDeg;
            break;
        }
    }
    const float dir = dirDeg * kDegToRad;
    p.x = emitterX + ox;
    p.y = emitterY + oy;
    p.vx = speed * std::cos(dir);
    p.vy = speed * std::sin(dir);
    if (preAge > 0) Move(p, preAge);
    if (p.age >= p.life) return;  // was due early in a long step and is already gone
    particles_.push_back(p);
}

void ParticleSim::Update(float dt, float emitterX, float emitterY) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;

    // Live particles move before anything spawns, because Spawn already advances new ones to the
    // end of the step. Removing the dead first also frees places under maxParticles.
    for (Particle& p : particles_) Move(p, dt);
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());

    const double duration = cfg_.duration;
    double remaining = dt;
    double frameTime = 0;  // how far into this step the current cycle segment starts

    // After a very long step (the app was paused) only the last stretch can leave live
    // particles; skip whole earlier cycles instead of simulating them one by one.
    const double useful = static_cast<double>(cfg_.lifetimeMax) + duration;
    if (cycleRunning_ && cfg_.looping && remaining > useful) {
        // With lifetimeMax 1, duration 2 and a step of 100 from cycle time 0, 97 seconds are
        // skipped: the cycle stands at 1 and 3 seconds are left to simulate. Bursts before that
        // point count as fired.
        const double skip = remaining - useful;
        cycleTime_ = std::fmod(cycleTime_ + skip, duration);
        rateCarry_ = 0;
        for (size_t i = 0; i < cfg_.bursts.size(); ++i) {
            burstFired_[i] = cfg_.bursts[i].time < cycleTime_;
        }
        remaining -= skip;
        frameTime += skip;
    }

    // Each pass covers the time to the end of the cycle or of the step, whichever comes first.
    // This relies on a duration above 0, as FromJson demands: a looping cycle of length 0 would
    // never use up `remaining`.
    while (cycleRunning_ && remaining > 0) {
        const double left = duration - cycleTime_;
        const bool reachesEnd = remaining >= left;
        const double step = reachesEnd ? left : remaining;
        const double segStart = cycleTime_, segEnd = cycleTime_ + step;

        for (size_t i = 0; i < cfg_.bursts.size(); ++i) {
            const auto& b = cfg_.bursts[i];
            // A burst exactly at segEnd waits for the next segment, except at the end of the
            // cycle, where reachesEnd lets a burst timed at `duration` fire.
            if (burstFired_[i] || !(b.time < segEnd || reachesEnd)) continue;
            burstFired_[i] = true;  // a burst whose time passes with emission off is skipped
            if (!emissionOn_) continue;
            const double at = frameTime + std::max(0.0, b.time - segStart);
            for (int k = 0; k < b.count; ++k) {
                Spawn(emitterX, emitterY, static_cast<float>(dt - at));
            }
        }
        if (emissionOn_ && cfg_.rate > 0) {
            const double before = rateCarry_;
            rateCarry_ += cfg_.rate * step;
            // At rate 10 with 0.5 carried over, a step of 0.25 s brings the carry to 3, so three
            // are due, at 0.05, 0.15 and 0.25 s. They start aged 0.2, 0.1 and 0.
            const int due = static_cast<int>(std::floor(rateCarry_));
            for (int k = 1; k <= due; ++k) {
                const double at = frameTime + (k - before) / cfg_.rate;
                Spawn(emitterX, emitterY, static_cast<float>(std::max(0.0, dt - at)));
            }
            rateCarry_ -= due;
        }

        remaining -= step;
        frameTime += step;
        cycleTime_ = segEnd;
        // Looping keeps rateCarry_, so the spacing of rate particles runs on across the cycle
        // boundary.
        if (reachesEnd) {
            if (cfg_.looping) {
                cycleTime_ = 0;
                std::fill(burstFired_.begin(), burstFired_.end(), false);
            } else {
                cycleRunning_ = false;
            }
        }
    }
}

void ParticleSim::Evaluate(const Particle& p, float& size, float rgba[4]) const {
    const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    // sizeEnd is a factor on the particle's own start size: size0 10 with sizeEnd 0.5 gives 7.5 at
    // half of its life.
    size = p.size0 * (1.0f + (cfg_.sizeEnd - 1.0f) * t);

    const auto& keys = cfg_.colorOverLife;
    ParticleConfig::Rgba c;
    if (!keys.empty()) {
        if (t <= keys.front().first) {
            c = keys.front().second;
        } else if (t >= keys.back().first) {
            c = keys.back().second;
        } else {
            // The search cannot run off the end, since the last key lies beyond t here. With keys
            // at 0.5 and 1, t = 0.6 mixes in 0.2 of the later colour.
            size_t i = 1;
            while (keys[i].first < t) ++i;
            const auto& [t0, a] = keys[i - 1];
            const auto& [t1, b] = keys[i];
            const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            c = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                 a.a + (b.a - a.a) * f};
        }
    }
    rgba[0] = c.r;
    rgba[1] = c.g;
    rgba[2] = c.b;
    rgba[3] = c.a;
}

}  // namespace rt
