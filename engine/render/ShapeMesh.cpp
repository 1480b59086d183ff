#include "engine/render/ShapeMesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
// Counts round a circle are multiples of 4, so that every shape reaches the
// edges of its size.
struct Tessellation {
  int around;  // segments round cylinders, cones, spheres, capsules, tori
  int sphereRings;
  int capRings;     // per capsule end
  int tube;         // round a torus's tube
  int cornerCells;  // rounded box: cells across one face, corners included (even)
  int arc;          // quarter pipe
};
constexpr Tessellation kNear{16, 8, 3, 8, 4, 8};
constexpr Tessellation kFar{8, 4, 1, 4, 2, 4};

// Meshes are built against a typical form of their kind: it orients each
// triangle outwards and drops those with no area (the rings at a pole).
class Builder {
 public:
  explicit Builder(const ShapeForm& reference) : reference_(reference) {}

  std::uint32_t Add(const Vector3& corner, const Vector3& normal) {
    mesh_.vertices.push_back({corner, glm::normalize(normal)});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
  }

  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& v = mesh_.vertices;
    const Vector3 pa = PlaceVertex(v[a], reference_);
    const Vector3 cross = glm::cross(PlaceVertex(v[b], reference_) - pa, PlaceVertex(v[c], reference_) - pa);
    if (glm::dot(cross, cross) < 1e-12f) return;
    const Vector3 outward =
        PlaceNormal(v[a], reference_) + PlaceNormal(v[b], reference_) + PlaceNormal(v[c], reference_);
    if (glm::dot(cross, outward) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // Quads between the rows of a grid of `columns` vertices a row, added from `first` on.
  void Grid(std::uint32_t first, int rows, int columns) {
    for (int r = 0; r + 1 < rows; ++r) {
      for (int c = 0; c + 1 < columns; ++c) {
        const auto at = [&](int rr, int cc) { return first + static_cast<std::uint32_t>(rr * columns + cc); };
        Quad(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
      }
    }
  }

  std::uint32_t next() const { return static_cast<std::uint32_t>(mesh_.vertices.size()); }
  MeshData Take() { return std::move(mesh_); }

 private:
  ShapeForm reference_;
  MeshData mesh_;
};

ShapeForm PlainReference() { return ShapeForm{}; }

ShapeForm Reference(const Vector3& half, const Vector3& radius) {
  ShapeForm f;
  f.half = half;
  f.radius = radius;
  f.extent = half;
  return f;
}

Vector3 Axis(int i) {
  Vector3 v(0.0f);
  v[i] = 1.0f;
  return v;
}

MeshData Box() {
  Builder b(PlainReference());
  for (int a = 0; a < 3; ++a) {
    for (float s : {-1.0f, 1.0f}) {
      const Vector3 n = Axis(a) * s;
      const Vector3 u = Axis((a + 1) % 3) * 0.5f;
      const Vector3 v = Axis((a + 2) % 3) * 0.5f;
      const Vector3 c = n * 0.5f;
      b.Quad(b.Add(c - u - v, n), b.Add(c + u - v, n), b.Add(c + u + v, n), b.Add(c - u + v, n));
    }
  }
  return b.Take();
}

// A cube's faces pushed out onto a sphere, each face's middle row and column
// doubled: one copy belongs to the corners on one side, the other to the
// other side, and the strip between them is the flat part of the face.
MeshData RoundedBox(const Tessellation& t) {
  Builder b(Reference(Vector3(1.0f), Vector3(0.4f)));
  std::vector<std::pair<float, float>> steps;  // (position -1..1 on the face, side)
  for (int j = 0; j <= t.cornerCells; ++j) {
    const float at = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(t.cornerCells);
    if (j * 2 == t.cornerCells) {
      steps.emplace_back(0.0f, -1.0f);
      steps.emplace_back(0.0f, 1.0f);
    } else {
      steps.emplace_back(at, at < 0.0f ? -1.0f : 1.0f);
    }
  }
  const int n = static_cast<int>(steps.size());
  for (int a = 0; a < 3; ++a) {
    const int ua = (a + 1) % 3;
    const int va = (a + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      const std::uint32_t first = b.next();
      for (const auto& [tv, sv] : steps) {
        for (const auto& [tu, su] : steps) {
          Vector3 dir(0.0f), corner(0.0f);
          dir[a] = s;
          dir[ua] = std::tan(tu * kPi * 0.25f);
          dir[va] = std::tan(tv * kPi * 0.25f);
          corner[a] = s;
          corner[ua] = su;
          corner[va] = sv;
          b.Add(corner, dir);
        }
      }
      b.Grid(first, n, n);
    }
  }
  return b.Take();
}

Vector3 SphereDirection(float latitude, float longitude) {
  return {std::cos(latitude) * std::cos(longitude), std::sin(latitude),
          std::cos(latitude) * std::sin(longitude)};
}

MeshData Sphere(const Tessellation& t) {
  Builder b(PlainReference());
  for (int r = 0; r <= t.sphereRings; ++r) {
    const float lat = kPi * 0.5f - kPi * static_cast<float>(r) / static_cast<float>(t.sphereRings);
    for (int c = 0; c <= t.around; ++c) {
      const Vector3 n =
          SphereDirection(lat, 2.0f * kPi * static_cast<float>(c) / static_cast<float>(t.around));
      b.Add(n * 0.5f, n);
    }
  }
  b.Grid(0, t.sphereRings + 1, t.around + 1);
  return b.Take();
}

// A sphere cut at its equator, the halves pushed apart: the band between the
// two equators is the straight part.
MeshData Capsule(const Tessellation& t) {
  Builder b(Reference(Vector3(0.5f, 1.0f, 0.5f), Vector3(0.5f)));
  for (int r = 0; r <= 2 * t.capRings + 1; ++r) {
    const bool top = r <= t.capRings;
    const int ring = top ? r : r - 1;
    const float lat = kPi * 0.5f - kPi * 0.5f * static_cast<float>(ring) / static_cast<float>(t.capRings);
    for (int c = 0; c <= t.around; ++c) {
      b.Add(Vector3(0.0f, top ? 1.0f : -1.0f, 0.0f),
            SphereDirection(lat, 2.0f * kPi * static_cast<float>(c) / static_cast<float>(t.around)));
    }
  }
  b.Grid(0, 2 * t.capRings + 2, t.around + 1);
  return b.Take();
}

MeshData Cylinder(const Tessellation& t) {
  Builder b(PlainReference());
  for (float y : {0.5f, -0.5f}) {
    for (int c = 0; c <= t.around; ++c) {
      const float a = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(t.around);
      const Vector3 radial(std::cos(a), 0.0f, std::sin(a));
      b.Add(radial * 0.5f + Vector3(0.0f, y, 0.0f), radial);
    }
  }
  b.Grid(0, 2, t.around + 1);
  for (float y : {0.5f, -0.5f}) {
    const Vector3 n(0.0f, y * 2.0f, 0.0f);
    const std::uint32_t centre = b.Add(Vector3(0.0f, y, 0.0f), n);
    const std::uint32_t first = b.next();
    for (int c = 0; c < t.around; ++c) {
      const float a = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(t.around);
      b.Add(Vector3(0.5f * std::cos(a), y, 0.5f * std::sin(a)), n);
    }
    for (int c = 0; c < t.around; ++c) {
      b.Triangle(centre, first + static_cast<std::uint32_t>(c),
                 first + static_cast<std::uint32_t>((c + 1) % t.around));
    }
  }
  return b.Take();
}

MeshData Cone(const Tessellation& t) {
  Builder b(PlainReference());
  // The side of a cone of radius 0.5 and height 1 leans back by atan(0.5).
  const auto sideNormal = [](float a) { return Vector3(std::cos(a), 0.5f, std::sin(a)); };
  for (int c = 0; c < t.around; ++c) {
    const float a0 = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(t.around);
    const float a1 = 2.0f * kPi * static_cast<float>(c + 1) / static_cast<float>(t.around);
    const std::uint32_t p0 = b.Add(Vector3(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)), sideNormal(a0));
    const std::uint32_t p1 = b.Add(Vector3(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)), sideNormal(a1));
    // One apex per segment, facing the segment's middle: a shared apex would
    // have no sensible normal.
    const std::uint32_t tip = b.Add(Vector3(0.0f, 0.5f, 0.0f), sideNormal((a0 + a1) * 0.5f));
    b.Triangle(p0, p1, tip);
  }
  const Vector3 down(0.0f, -1.0f, 0.0f);
  const std::uint32_t centre = b.Add(Vector3(0.0f, -0.5f, 0.0f), down);
  const std::uint32_t first = b.next();
  for (int c = 0; c < t.around; ++c) {
    const float a = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(t.around);
    b.Add(Vector3(0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)), down);
  }
  for (int c = 0; c < t.around; ++c) {
    b.Triangle(centre, first + static_cast<std::uint32_t>(c),
               first + static_cast<std::uint32_t>((c + 1) % t.around));
  }
  return b.Take();
}

// A ramp: flat below, upright at +z, the slope rising from -z to +z.
MeshData Wedge() {
  Builder b(PlainReference());
  const Vector3 lowFront(0.0f, -0.5f, -0.5f), lowBack(0.0f, -0.5f, 0.5f), highBack(0.0f, 0.5f, 0.5f);
  const Vector3 x(0.5f, 0.0f, 0.0f);
  const auto quad = [&](Vector3 p0, Vector3 p1, Vector3 n) {
    b.Quad(b.Add(p0 - x, n), b.Add(p0 + x, n), b.Add(p1 + x, n), b.Add(p1 - x, n));
  };
  quad(lowFront, lowBack, Vector3(0.0f, -1.0f, 0.0f));
  quad(lowBack, highBack, Vector3(0.0f, 0.0f, 1.0f));
  quad(lowFront, highBack, Vector3(0.0f, 1.0f, -1.0f));
  for (float s : {-1.0f, 1.0f}) {
    const Vector3 n(s, 0.0f, 0.0f);
    b.Triangle(b.Add(lowFront + x * s, n), b.Add(lowBack + x * s, n), b.Add(highBack + x * s, n));
  }
  return b.Take();
}

// Both faces: a plane is seen from above and below (halos, billboards).
MeshData Plane() {
  Builder b(PlainReference());
  for (float s : {1.0f, -1.0f}) {
    const Vector3 n(0.0f, s, 0.0f);
    b.Quad(b.Add(Vector3(-0.5f, 0.0f, -0.5f), n), b.Add(Vector3(0.5f, 0.0f, -0.5f), n),
           b.Add(Vector3(0.5f, 0.0f, 0.5f), n), b.Add(Vector3(-0.5f, 0.0f, 0.5f), n));
  }
  return b.Take();
}

// A skate ramp: a concave quarter circle from the front bottom edge up to the
// top of the upright back.
MeshData QuarterPipe(const Tessellation& t) {
  Builder b(PlainReference());
  const auto arc = [&t](int i) {
    const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(t.arc);
    return std::pair{Vector3(0.0f, 0.5f - std::cos(a), -0.5f + std::sin(a)),
                     Vector3(0.0f, std::cos(a), -std::sin(a))};
  };
  const Vector3 x(0.5f, 0.0f, 0.0f);
  const std::uint32_t first = b.next();
  for (int i = 0; i <= t.arc; ++i) {
    const auto [p, n] = arc(i);
    b.Add(p - x, n);
    b.Add(p + x, n);
  }
  b.Grid(first, t.arc + 1, 2);
  const Vector3 lowFront(0.0f, -0.5f, -0.5f), lowBack(0.0f, -0.5f, 0.5f), highBack(0.0f, 0.5f, 0.5f);
  const auto quad = [&](Vector3 p0, Vector3 p1, Vector3 n) {
    b.Quad(b.Add(p0 - x, n), b.Add(p0 + x, n), b.Add(p1 + x, n), b.Add(p1 - x, n));
  };
  quad(lowFront, lowBack, Vector3(0.0f, -1.0f, 0.0f));
  quad(lowBack, highBack, Vector3(0.0f, 0.0f, 1.0f));
  for (float s : {-1.0f, 1.0f}) {
    const Vector3 n(s, 0.0f, 0.0f);
    const std::uint32_t hub = b.Add(lowBack + x * s, n);
    std::uint32_t previous = b.Add(arc(0).first + x * s, n);
    for (int i = 1; i <= t.arc; ++i) {
      const std::uint32_t current = b.Add(arc(i).first + x * s, n);
      b.Triangle(hub, previous, current);
      previous = current;
    }
  }
  return b.Take();
}

MeshData Torus(const Tessellation& t) {
  Builder b(Reference(Vector3(1.0f, 0.3f, 1.0f), Vector3(0.3f)));
  for (int r = 0; r <= t.tube; ++r) {
    const float v = 2.0f * kPi * static_cast<float>(r) / static_cast<float>(t.tube);
    for (int c = 0; c <= t.around; ++c) {
      const float u = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(t.around);
      const Vector3 d(std::cos(u), 0.0f, std::sin(u));
      b.Add(d, Vector3(std::cos(v) * d.x, std::sin(v), std::cos(v) * d.z));
    }
  }
  b.Grid(0, t.tube + 1, t.around + 1);
  return b.Take();
}

}  // namespace

ShapeKind MeshKindOf(ShapeKind kind) { return kind == ShapeKind::Disc ? ShapeKind::Cylinder : kind; }

bool HasDetailLevels(ShapeKind kind) {
  switch (MeshKindOf(kind)) {
    case ShapeKind::Box:
    case ShapeKind::Wedge:
    case ShapeKind::Plane:
      return false;
    default:
      return true;
  }
}

MeshData BuildShapeMesh(ShapeKind kind, MeshDetail detail) {
  const Tessellation& t = detail == MeshDetail::Near ? kNear : kFar;
  switch (MeshKindOf(kind)) {
    case ShapeKind::RoundedBox:
      return RoundedBox(t);
    case ShapeKind::Cylinder:
      return Cylinder(t);
    case ShapeKind::Cone:
      return Cone(t);
    case ShapeKind::Sphere:
      return Sphere(t);
    case ShapeKind::Capsule:
      return Capsule(t);
    case ShapeKind::Wedge:
      return Wedge();
    case ShapeKind::Torus:
      return Torus(t);
    case ShapeKind::Plane:
      return Plane();
    case ShapeKind::QuarterPipe:
      return QuarterPipe(t);
    case ShapeKind::Box:
    case ShapeKind::Disc:
      break;
  }
  return Box();
}

ShapeForm FormOf(const ShapeRenderer& shape) {
  return FormOf(shape.shape, shape.size, shape.offset, shape.rotation, shape.roundness);
}

ShapeForm FormOf(ShapeKind kind, const Vector3& size, const Vector3& offset, const Vector3& rotation,
                 float roundness) {
  ShapeForm f;
  f.local = math::TRS(offset, math::Euler(rotation), Vector3(1.0f));
  const Vector3 half = glm::abs(size) * 0.5f;
  switch (MeshKindOf(kind)) {
    case ShapeKind::RoundedBox:
      f.half = half;
      f.radius = Vector3(std::clamp(roundness, 0.0f, std::min({half.x, half.y, half.z})));
      f.extent = half;
      return f;
    case ShapeKind::Capsule:
      // Round ends as wide as the thinner side, the straight part in between.
      f.half = half;
      f.radius = Vector3(half.x, std::min({half.x, half.y, half.z}), half.z);
      f.extent = half;
      return f;
    case ShapeKind::Torus: {
      // The tube's width across the ring, as a share of the ring's width.
      const float tube = std::clamp(roundness, 0.01f, 1.0f);
      f.half = half;
      f.radius = Vector3(half.x * tube, half.y, half.z * tube);
      f.extent = half;
      return f;
    }
    case ShapeKind::Plane:
      f.extent = Vector3(0.5f, 0.0f, 0.5f);
      break;
    default:
      break;
  }
  f.local = f.local * glm::scale(Matrix4(1.0f), size);
  return f;
}

Vector3 PlaceVertex(const MeshVertex& v, const ShapeForm& form) {
  return v.corner * (form.half - form.radius) + v.normal * form.radius;
}

Vector3 PlaceNormal(const MeshVertex& v, const ShapeForm& form) {
  return v.normal / glm::max(form.radius, Vector3(1e-4f));
}

}  // namespace engine
