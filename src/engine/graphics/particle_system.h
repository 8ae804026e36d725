// A particle system: emits small quads by its settings (see particle_settings.h for what each
// scene-file field means), moves them with the frame's game time (so they stand still at time
// scale 0 and follow slow motion), and hands them to the renderer as one batch painted with its
// material. Random picks come from the run's one seeded generator, so headless runs repeat.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/graphics/draw_geometry.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/graphics/particle_settings.h"
#include "engine/graphics/sprite_renderer.h"

namespace eng {

struct Particle {
    Vec2 position;  // in the simulation space: the world, or the object's local units
    Vec2 velocity;  // per second, in the same space
    float age = 0, lifetime = 1;
    float size = 1;  // world units across, at birth before sizeOverLife
    Color color;     // at birth before endColor
};

class ParticleSystem : public Component, public WorldDrawable {
public:
    // What it does; changes apply to particles emitted from then on.
    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }
    // The emitter's shape, for particles emitted from then on.
    void setShape(EmitterShape shape) { settings_.shape = shape; }
    // The circle's radius, in the object's local units.
    void setRadius(float radius) { settings_.radius = radius; }
    // The box's size [w, h, d] in local units (game code fits a thin box along a broken wall).
    void setBoxSize(Vec3 size) { settings_.boxSize = size; }

    // The material it is painted with; null when none.
    const std::shared_ptr<Material>& material() const { return material_; }
    // The material; null draws plain colour squares with normal blending.
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // The drawing layer.
    SortingLayer sortingLayer() const { return sortingLayer_; }
    // The drawing layer, Default unless set.
    void setSortingLayer(SortingLayer layer) { sortingLayer_ = layer; }
    // Order within the layer.
    int sortingOrder() const { return sortingOrder_; }
    // Order within the layer; higher draws on top.
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Starts emitting from the start of a cycle; does nothing while it is playing already.
    void Play();
    // Stops emitting; the particles out already live on.
    void Stop();
    // Whether it is emitting.
    bool isPlaying() const { return playing_; }
    // Whether it is emitting or has particles left.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    // How many particles are alive.
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle of this system is in the world.
    Vec2 worldPosition(const Particle& particle) const;
    // Seconds into the current emission cycle.
    float cycleTime() const { return clock_.time(); }

    // Starts playing when the settings say playOnAwake.
    void Awake() override;
    // Ages and moves the particles, emits what is due and carries out the stop action.
    void Update() override;
    // One quad per live particle, in world units; nothing when switched off or empty.
    void appendGeometry(std::vector<DrawBatch>& out) const override;

private:
    Affine2 spaceToWorld() const;
    Vec2 gravityHere() const;
    void emit(float ago, Vec2 gravity);

    ParticleSettings settings_;
    std::shared_ptr<Material> material_;
    SortingLayer sortingLayer_ = SortingLayer::Default;
    int sortingOrder_ = 0;

    std::vector<Particle> particles_;
    EmissionClock clock_;
    std::vector<float> due_;  // reused from frame to frame
    bool playing_ = false;
    bool everPlayed_ = false;  // a system never played has not finished
    bool removalAsked_ = false;
};

}  // namespace eng
