// Particle life: emission from the clock, motion under gravity, ageing, the stop action, and
// the quads drawn for what is alive.
#include "engine/graphics/particle_system.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {
namespace {

constexpr float kGravity = 9.81f;

// Velocity changes first and the new velocity moves the particle. From rest with gravity -10 and
// dt 0.1, velocity becomes -1 and position moves by -0.1 in the same step.
void step(Particle& p, float dt, Vec2 gravity) {
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.age += dt;
}

}  // namespace

void ParticleSystem::Play() {
    if (playing_) return;
    // Clears the cycle time and the part-built particle, so Play after Stop begins a new cycle
    // rather than resuming the old one.
    clock_.restart();
    playing_ = true;
    everPlayed_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

Affine2 ParticleSystem::spaceToWorld() const {
    if (settings_.space == SimulationSpace::World) return {};
    return gameObject().localToWorld();
}

Vec2 ParticleSystem::worldPosition(const Particle& particle) const {
    return spaceToWorld().apply(particle.position);
}

void ParticleSystem::Awake() {
    if (settings_.playOnAwake) Play();
}

// Gravity pulls down the world; in local space that is turned into the object's axes.
Vec2 ParticleSystem::gravityHere() const {
    // The inverse undoes the object's turn and scale. At scale 2, a world pull of -9.81 becomes
    // -4.905 local units, which drawing scales back to -9.81.
    return spaceToWorld().inverse().applyVector({0, -kGravity * settings_.gravity});
}

void ParticleSystem::emit(float ago, Vec2 gravity) {
    if (particleCount() >= settings_.maxParticles) return;
    Random& random = engine().random();
    // The order of the random picks from here on is part of the result: adding, dropping or
    // swapping one changes what a seeded run produces. The colour pick is made only when
    // startColor2 is set.
    const EmitterSample start = sampleShape(settings_, random);
    Particle p;
    p.lifetime = random.range(settings_.lifetime.min, settings_.lifetime.max);
    const float speed = random.range(settings_.speed.min, settings_.speed.max);
    p.size = random.range(settings_.size.min, settings_.size.max);
    p.color = settings_.startColor2 ? lerpColor(settings_.startColor, *settings_.startColor2,
                                                random.range(0.0f, 1.0f))
                                    : settings_.startColor;
    if (settings_.space == SimulationSpace::World) {
        const Affine2 toWorld = gameObject().localToWorld();
        const Vec2 way = toWorld.applyVector(start.direction);
        const float len = way.length();
        p.position = toWorld.apply(start.position);
        // Dividing by the length keeps the object's scale out of the speed: at scale 3 the
        // direction (0, 1) becomes (0, 3) and is brought back to (0, 1). An object scaled to
        // nothing gives length 0, and the untransformed direction is used instead of dividing by
        // it.
        p.velocity = (len > 0 ? way / len : start.direction) * speed;
    } else {
        p.position = start.position;
        // Speed is in local units here, so at object scale 2 a speed of 5 covers 10 world units
        // per second.
        p.velocity = start.direction * speed;
    }
    step(p, ago, gravity);
    // Catching up may use up the whole life: a particle due 0.4 seconds ago with a lifetime of 0.3
    // is never stored.
    if (p.age < p.lifetime) particles_.push_back(p);
}

void ParticleSystem::Update() {
    const float dt = engine().deltaTime();
    // With no time passing, the stop action below waits as well.
    if (!(dt > 0)) return;
    const Vec2 gravity = gravityHere();
    // Existing particles move and die before new ones are emitted. This frees their room under the
    // cap, and keeps new ones, which emit has already moved on, from being stepped twice.
    for (Particle& p : particles_) step(p, dt, gravity);
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (playing_) {
        // The clock appends to this list, so anything left from the last frame would be emitted
        // again.
        due_.clear();
        const size_t held = particleCount();
        const size_t room = static_cast<size_t>(std::max(settings_.maxParticles, 0));
        // Room is 0 when more particles are held than the cap allows, as after maxParticles is
        // lowered; the unsigned subtraction would wrap otherwise. When the last cycle ends this
        // turns `playing_` off, yet what fell due before the end is still emitted below.
        playing_ = clock_.advance(settings_, dt, room > held ? room - held : 0, due_);
        for (float ago : due_) emit(ago, gravity);
    }
    if (settings_.stopAction == StopAction::Destroy && everPlayed_ && !isAlive() &&
        !removalAsked_) {
        removalAsked_ = true;
        engine().destroy(&gameObject());
    }
}

void ParticleSystem::appendGeometry(std::vector<DrawBatch>& out) const {
    if (!isActiveAndEnabled() || particles_.empty()) return;
    DrawBatch batch = batchFor(material_.get(), sortingLayer_, sortingOrder_);
    const Color tint = material_ ? material_->tint() : Color{};
    const Affine2 toWorld = spaceToWorld();
    for (const Particle& p : particles_) {
        // Lifetime is above 0 here because emit stores only particles whose age is below it, so
        // the division holds.
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Half the side, since corners are measured from the centre. Size 2 with sizeOverLife [1,
        // 0] at a quarter of its life gives 0.5 * 2 * 0.75 = 0.75, a quad 1.5 across.
        const float half = 0.5f * p.size *
                           (settings_.sizeOverLife.x +
                            (settings_.sizeOverLife.y - settings_.sizeOverLife.x) * life);
        const Color color =
            modulate(modulate(p.color, lerpColor(Color{}, settings_.endColor, life)), tint);
        // Only the centre goes through the transform. The corners are offset in world units, so
        // quads stay upright and keep their size however the object is turned or scaled.
        const Vec2 c = toWorld.apply(p.position);
        const Vec2 corners[4] = {{c.x - half, c.y - half},
                                 {c.x + half, c.y - half},
                                 {c.x + half, c.y + half},
                                 {c.x - half, c.y + half}};
        batch.addQuad(corners, color);
    }
    out.push_back(std::move(batch));
}

}  // namespace eng
