#pragma once
// Procedural meshes and textures: the primitives that buggies, trees, rocks, cacti, ramps and
// markers are put together from, so the game needs no model files. Triangles are clockwise seen
// from outside, with normals pointing out; all shapes are centred on the origin unless said.
#include <cstdint>
#include <memory>

#include "platform/core/mesh.h"
#include "platform/math/math.h"
#include "platform/ui/texture.h"

namespace engine::shapes {

// Flat-shaded box of the given size.
Mesh Box(const Vector3& size = Vector3::one());
// Flat ground facing up (+y), width along x and depth along z, split into a grid.
Mesh Plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1);
// A single face of width by height, facing -z (seen by a camera looking along +z).
Mesh Quad(float width = 1.0f, float height = 1.0f);
// Smooth sphere.
Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Capped cylinder along y with smooth sides.
Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A capped cylinder whose radii differ at the bottom and the top; a top radius of 0 is a cone
// (tree crowns, traffic cones).
Mesh Cone(float bottomRadius = 0.5f, float topRadius = 0.0f, float height = 1.0f, int segments = 24);
// Cylinder with round ends along y; height is end to end (cactus arms, roll bars).
Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
// A ring around the y axis (tyres, once turned onto their side).
Mesh Torus(float radius = 0.5f, float tubeRadius = 0.2f, int segments = 32, int sides = 12);
// A box whose top slopes from full height at the back (-z) down to nothing at the front (+z).
Mesh Wedge(const Vector3& size = Vector3::one());
// An irregular flat-shaded lump about `radius` across; the same seed gives the same rock.
Mesh Rock(float radius = 0.5f, uint32_t seed = 1, float roughness = 0.3f);

// Adds a part to a mesh, moved by a transform (normals follow; a mirroring transform keeps the
// faces outward). With a tint the part's vertices take that colour.
void Append(Mesh& into, const Mesh& part, const Matrix4x4& transform);
void Append(Mesh& into, const Mesh& part, const Matrix4x4& transform, const Color& tint);
// Sets every vertex colour.
void Paint(Mesh& mesh, const Color& color);
inline std::shared_ptr<Mesh> Share(Mesh mesh) { return std::make_shared<Mesh>(std::move(mesh)); }

// A checkerboard of `cells` by `cells` squares.
std::shared_ptr<Texture> CheckerTexture(int size, int cells, const Color& a, const Color& b);
// Smooth value noise between two colours (sand, grass, dirt); the same seed gives the same picture.
std::shared_ptr<Texture> NoiseTexture(int size, const Color& a, const Color& b, uint32_t seed = 1, int cells = 8);
// A vertical gradient from `top` to `bottom`.
std::shared_ptr<Texture> GradientTexture(int width, int height, const Color& top, const Color& bottom);

}  // namespace engine::shapes
