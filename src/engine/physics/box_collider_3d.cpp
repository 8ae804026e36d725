// The 3D box collider's scene-file fields.
#include "engine/physics/box_collider_3d.h"

#include "engine/core/type_registry.h"

namespace eng {

void registerPhysics3dTypes(TypeRegistry& registry) {
    registry.add<BoxCollider3D>("BoxCollider3D")
        .fieldFn("size", "[x, y, z]",
                 [](BoxCollider3D& box, const Json& j, LoadContext& ctx) {
                     // A depth left out would quietly make the box flat.
                     if (!j.is_array() || j.size() != 3)
                         ctx.fail("expected [x, y, z], got " + brief(j));
                     Vec3 size;
                     FieldCodec<Vec3>::read(j, size, ctx);
                     if (!(size.x >= 0 && size.y >= 0 && size.z >= 0))
                         ctx.fail("expected edge lengths of 0 or more, got " + brief(j));
                     box.size = size;
                 })
        .field("center", &BoxCollider3D::center)
        .field("isTrigger", &BoxCollider3D::isTrigger);
}

}  // namespace eng
