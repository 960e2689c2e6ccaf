#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"

namespace quorvel::scene {

// Makes the transparent renderers of its subtree sort as one unit: against everything outside, the group takes its
// own sorting layer, order and the view depth of its node; inside, its members sort by their own keys. The nearest
// enclosing running group wins for a renderer in nested groups.
class SortingGroup final : public Component {
public:
    std::int32_t SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(std::int32_t layer) { sortingLayer_ = layer; }
    std::int32_t SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<SortingGroup>(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::int32_t sortingLayer_ = 0;
    std::int32_t sortingOrder_ = 0;
};

}  // namespace quorvel::scene
