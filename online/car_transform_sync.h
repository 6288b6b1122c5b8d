#pragma once
// On every networked buggy: the owner's copy sends its pose and velocity at the session's send
// rate (15 a second); the other devices' copies are moved by what arrives, drawn a tenth of a
// second in the past so they glide between the states instead of jumping to each.
#include "online/car_state_buffer.h"
#include "platform/core/engine.h"
#include "platform/net/network_view.h"

namespace engine {
class Rigidbody;
}

namespace Velomark {

class CarTransformSync : public engine::Behaviour, public engine::INetworkObserved {
public:
    // How far in the past a copy is drawn: one and a half send periods, so two states are
    // usually on either side of the moment shown.
    static constexpr double kInterpolationDelay = 0.1;

    engine::Ref<engine::NetworkView> view;
    engine::Ref<engine::Rigidbody> body;

    void Start() override;
    void Update() override;
    void WriteState(engine::StateWriter& out) override;
    void ReadState(engine::StateReader& in, double serverTime) override;

    const CarStateBuffer& buffer() const { return buffer_; }

private:
    bool IsRemote() const;
    CarStateBuffer buffer_;
};

}  // namespace Velomark
