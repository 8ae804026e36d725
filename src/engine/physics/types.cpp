// Scene-file fields of the physics components, with the checks Box2D needs of their values.
#include "engine/physics/types.h"

#include <box2d/box2d.h>

#include <string>

#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

// Ties the physics components' scene-file keys to their members. Plain values are bound by member
// pointer; those with limits go through a reader that decodes the JSON into a local, checks it and
// then stores it on the component. A value outside its limits goes to ctx.fail with a message that
// quotes what was found. The colliders share two fields through colliderFields, and
// registerPhysicsTypes enters everything into the registry.
template <class C>
void colliderFields(TypeBuilder<C>& type) {
    type.template field<bool>("isTrigger", &C::isTrigger);
    type.template field<Vec2>("offset", &C::offset);
}

float readAtLeastZero(const Json& j, LoadContext& ctx, const char* what) {
    float value = 0;
    FieldCodec<float>::read(j, value, ctx);
    // Written as a negated test so that NaN is turned down too: comparing NaN gives false, and
    // `value < 0` would let it pass.
    if (!(value >= 0)) ctx.fail(std::string("expected ") + what + " of 0 or more, got " + brief(j));
    return value;
}

void readSize(BoxCollider& box, const Json& j, LoadContext& ctx) {
    Vec2 size;
    FieldCodec<Vec2>::read(j, size, ctx);
    if (!(size.x >= 0 && size.y >= 0))
        ctx.fail("expected a width and height of 0 or more, got " + brief(j));
    box.size = size;
}

void readPoints(EdgeCollider& edge, const Json& j, LoadContext& ctx) {
    std::vector<Vec2> points;
    FieldCodec<std::vector<Vec2>>::read(j, points, ctx);
    if (points.size() < 2) ctx.fail("an edge needs at least 2 points, got " + brief(j));
    // Box2D's chain shapes assert that neighbouring vertices lie further apart than b2_linearSlop
    // (0.005 by default), so (0, 0) followed by (0, 0.004) is reported as points 0 and 1. Testing
    // i + 1 < size, not i < size - 1, keeps an empty list from wrapping round.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if ((points[i + 1] - points[i]).length() <= b2_linearSlop)
            ctx.fail("points " + std::to_string(i) + " and " + std::to_string(i + 1) +
                     " lie on top of each other");
    edge.points = std::move(points);
}

void readBodyType(Rigidbody& rb, const Json& j, LoadContext& ctx) {
    std::string name;
    FieldCodec<std::string>::read(j, name, ctx);
    if (name == "dynamic") {
        rb.bodyType = RigidbodyType::Dynamic;
    } else if (name == "kinematic") {
        rb.bodyType = RigidbodyType::Kinematic;
    } else if (name == "static") {
        rb.bodyType = RigidbodyType::Static;
    } else {
        // Names match exactly, case included, so 'Dynamic' ends up here.
        ctx.fail("unknown body type '" + name + "' (dynamic, kinematic, static)");
    }
}

void readConstraints(Rigidbody& rb, const Json& j, LoadContext& ctx) {
    std::string name;
    FieldCodec<std::string>::read(j, name, ctx);
    if (name == "none") {
        rb.constraints = RigidbodyConstraints::None;
    } else if (name == "freezeAll") {
        rb.constraints = RigidbodyConstraints::FreezeAll;
    } else {
        ctx.fail("unknown constraints '" + name + "' (none, freezeAll)");
    }
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& registry) {
    auto circle = registry.add<CircleCollider>("CircleCollider");
    colliderFields(circle);
    circle.fieldFn("radius", "number", [](CircleCollider& c, const Json& j, LoadContext& ctx) {
        c.radius = readAtLeastZero(j, ctx, "a radius");
    });

    auto box = registry.add<BoxCollider>("BoxCollider");
    colliderFields(box);
    box.fieldFn("size", "[w, h]", readSize);

    auto edge = registry.add<EdgeCollider>("EdgeCollider");
    colliderFields(edge);
    edge.fieldFn("points", "list of [x, y]", readPoints).field("loop", &EdgeCollider::loop);

    registry.add<Rigidbody>("Rigidbody")
        .fieldFn("bodyType", "body type", readBodyType)
        .field("gravityScale", &Rigidbody::gravityScale)
        .fieldFn("constraints", "constraints", readConstraints);

    registry.add<HingeJoint>("HingeJoint")
        .field("anchor", &HingeJoint::anchor)
        .field("useMotor", &HingeJoint::useMotor)
        .fieldFn("motorSpeed", "number",
                 [](HingeJoint& h, const Json& j, LoadContext& ctx) {
                     // The motor is set as a whole, so the current one is read first and one
                     // member replaced. That way motorSpeed and maxMotorTorque can come in either
                     // order, or alone, without wiping each other out.
                     JointMotor m = h.motor();
                     FieldCodec<float>::read(j, m.motorSpeed, ctx);
                     h.setMotor(m);
                 })
        .fieldFn("maxMotorTorque", "number", [](HingeJoint& h, const Json& j, LoadContext& ctx) {
            JointMotor m = h.motor();
            m.maxMotorTorque = readAtLeastZero(j, ctx, "a torque");
            h.setMotor(m);
        });
}

}  // namespace eng
