#pragma once
// A faster road to the same ray hit on a large triangle mesh. Bullet walks the mesh's whole
// quantized tree for every ray, and a track-long road opens a few hundred nodes for a one-metre
// wheel ray. This grid finds the few leaves near the ray instead, puts each through exactly the
// test Bullet's walk gives a leaf, and hands the survivors to Bullet's own triangle test in the
// order the walk would have met them. Same triangles, same order, same arithmetic: the same hit,
// ties included (the first one met keeps it).
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics_detail {

class MeshRayGrid {
public:
    // Null when the shape is not one this grid can stand in for (then Bullet's path serves).
    static std::unique_ptr<MeshRayGrid> Build(const btBvhTriangleMeshShape& shape);

    const btBvhTriangleMeshShape& shape() const { return *shape_; }
    size_t leafCount() const { return leaves_.size(); }

    // What Bullet's ray test does with this object once the broadphase offers it: the ray in
    // world space, the hits to the result callback. False when this ray has to go Bullet's way.
    bool Cast(const btCollisionObject& object, const btVector3& fromWorld, const btVector3& toWorld,
              btCollisionWorld::RayResultCallback& result) const;

private:
    struct Leaf {
        unsigned short lo[3];
        unsigned short hi[3];
        int part;
        int triangle;
        btVector3 bounds[2];  // the box as the walk reads it back from the tree
    };
    // A leaf as one cell lists it: its box and the first cell it lies in.
    struct Entry {
        unsigned short lo[3];
        unsigned short hi[3];
        uint16_t cellX, cellZ;
        uint32_t leaf;
    };
    MeshRayGrid() = default;
    void Gather(const unsigned short* qlo, const unsigned short* qhi) const;

    const btBvhTriangleMeshShape* shape_ = nullptr;
    const btOptimizedBvh* bvh_ = nullptr;
    // The tree's leaves in the order its walk meets them.
    std::vector<Leaf> leaves_;
    // Cells over the quantized x and z axes; each lists its leaves in walk order.
    int shiftX_ = 0, shiftZ_ = 0;
    int cellsX_ = 1, cellsZ_ = 1;
    std::vector<uint32_t> cellStart_;
    std::vector<Entry> cellLeaves_;
    // Scratch for one cast at a time (queries run on one thread).
    mutable std::vector<uint32_t> found_;
};

}  // namespace engine::physics_detail
