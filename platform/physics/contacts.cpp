// Contact events. Pairs are keyed by collider ids, so every step delivers them in the same order
// whatever Bullet's internal order was. A pair whose side was switched off, disabled or queued for
// destruction just ends: there is no exit for it (a trigger zone that is switched off does not
// tell the car inside that it left). Leaving while both sides live sends exit.
#include "platform/physics/contacts.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics_internal.h"

namespace engine {
namespace physics_detail {
namespace {

// Solid pairs count as touching up to this gap, so that a body resting on the ground does not
// flicker between touching and not as the solver settles it.
constexpr float kContactOffset = 0.01f;

PairSide SideOf(const Actor& actor, Collider& collider, const Vector3& point) {
    PairSide s;
    s.collider = Ref<Collider>(collider);
    s.body = actor.body;
    s.hasBody = actor.bodyId != 0;
    if (const Rigidbody* rb = actor.body.Get(); rb && rb->impl()) {
        const Rigidbody::Impl& b = *rb->impl();
        s.velocity = b.preVelocity + Vector3::Cross(b.preAngularVelocity, point - b.preCenter);
    }
    return s;
}

// Everything on an object that can receive callbacks, enabled or not, as messages are.
std::vector<Ref<Behaviour>> ReceiversOf(const GameObject& o) {
    std::vector<Ref<Behaviour>> out;
    for (const auto& c : o.components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(Ref<Behaviour>(b));
    }
    return out;
}

}  // namespace

bool SideLive(const PairSide& side) {
    const Collider* c = side.collider.Get();
    if (!c || !Live(*c)) return false;
    if (!side.hasBody) return true;
    const Rigidbody* rb = side.body.Get();
    return rb && Live(*rb);
}

void ContactTracker::Clear() {
    previous_.clear();
    events_.clear();
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    std::map<PairKey, PairRecord> current;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const Actor* a0 = ActorOf(m->getBody0());
        const Actor* a1 = ActorOf(m->getBody1());
        if (!a0 || !a1) continue;
        const bool trigger = (a0->kind == Actor::Kind::Single && a0->trigger) ||
                             (a1->kind == Actor::Kind::Single && a1->trigger);
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const uint64_t id0 = c0->impl()->id, id1 = c1->impl()->id;
            const bool swap = id1 < id0;
            const PairKey key{swap ? id1 : id0, swap ? id0 : id1, trigger};
            const Vector3 onA = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            const Vector3 onB = FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            auto [it, inserted] = current.try_emplace(key);
            PairRecord& rec = it->second;
            if (inserted) {
                rec.a = SideOf(swap ? *a1 : *a0, swap ? *c1 : *c0, onA);
                rec.b = SideOf(swap ? *a0 : *a1, swap ? *c0 : *c1, onB);
            }
            if (trigger) continue;
            RawContact raw;
            raw.pointOnA = onA;
            raw.pointOnB = onB;
            raw.normalOnB = FromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
            raw.distance = pt.getDistance();
            raw.impulse = pt.getAppliedImpulse();
            rec.contacts.push_back(raw);
        }
    }

    events_.clear();
    // Exits first: a car driving from one zone into the next leaves the first, then enters.
    for (auto& [key, rec] : previous_) {
        if (current.count(key) || !SideLive(rec.a) || !SideLive(rec.b)) continue;
        Event e{Phase::Exit, key.trigger, rec};
        e.record.contacts.clear();
        events_.push_back(std::move(e));
    }
    for (auto& [key, rec] : current) {
        events_.push_back(Event{previous_.count(key) ? Phase::Stay : Phase::Enter, key.trigger, rec});
    }
    previous_ = std::move(current);
}

bool ContactTracker::DeliverSide(const Event& e, const PairSide& self, const PairSide& other, bool selfIsA) {
    Collider* mine = self.collider.Get();
    if (!mine) return false;
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(mine->gameObject())};
    if (Rigidbody* rb = self.body.Get(); self.hasBody && rb && &rb->gameObject() != &mine->gameObject()) {
        targets.push_back(Ref<GameObject>(rb->gameObject()));
    }

    Collision record;
    if (!e.trigger) {
        record.collider = other.collider;
        record.rigidbody = other.body;
        record.relativeVelocity = self.velocity - other.velocity;
        for (const RawContact& raw : e.record.contacts) {
            ContactPoint p;
            p.point = selfIsA ? raw.pointOnB : raw.pointOnA;
            p.normal = selfIsA ? raw.normalOnB : -raw.normalOnB;
            p.separation = raw.distance;
            p.thisCollider = self.collider;
            p.otherCollider = other.collider;
            record.impulse += p.normal * raw.impulse;
            record.contacts.push_back(p);
        }
    }

    for (auto& target : targets) {
        GameObject* object = target.Get();
        if (!object) continue;
        for (auto& receiver : ReceiversOf(*object)) {
            // One side switched off or went earlier in this dispatch: the pair is over.
            if (!SideLive(self) || !SideLive(other)) return false;
            Behaviour* b = receiver.Get();
            if (!b) continue;
            Collider& them = *other.collider.Get();
            if (e.trigger) {
                switch (e.phase) {
                    case Phase::Enter: Runtime::Guarded(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(them); }); break;
                    case Phase::Stay: Runtime::Guarded(*b, "OnTriggerStay", [&] { b->OnTriggerStay(them); }); break;
                    case Phase::Exit: Runtime::Guarded(*b, "OnTriggerExit", [&] { b->OnTriggerExit(them); }); break;
                }
                continue;
            }
            // Each receiver gets its own copy: one callback editing it must not mislead the next.
            Collision copy = record;
            switch (e.phase) {
                case Phase::Enter: Runtime::Guarded(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(copy); }); break;
                case Phase::Stay: Runtime::Guarded(*b, "OnCollisionStay", [&] { b->OnCollisionStay(copy); }); break;
                case Phase::Exit: Runtime::Guarded(*b, "OnCollisionExit", [&] { b->OnCollisionExit(copy); }); break;
            }
        }
    }
    return true;
}

void ContactTracker::Dispatch() {
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        if (!DeliverSide(e, e.record.a, e.record.b, true)) continue;
        DeliverSide(e, e.record.b, e.record.a, false);
    }
}

}  // namespace physics_detail

// ---- Collision ----

GameObject* Collision::gameObject() const {
    Collider* c = collider.Get();
    return c ? &c->gameObject() : nullptr;
}

GameObject* Collision::bodyObject() const {
    if (Rigidbody* rb = rigidbody.Get()) return &rb->gameObject();
    return gameObject();
}

Transform* Collision::transform() const {
    GameObject* o = bodyObject();
    return o ? &o->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0 || size_t(index) >= contacts.size()) {
        throw std::out_of_range("Collision.GetContact(" + std::to_string(index) + ") with " +
                                std::to_string(contacts.size()) + " contacts");
    }
    return contacts[size_t(index)];
}

}  // namespace engine
