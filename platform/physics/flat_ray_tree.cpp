// Laying a dynamic tree out in its stack walk's visiting order.
#include "platform/physics/flat_ray_tree.h"

namespace engine::physics_detail {

void FlatRayTree::Build(const btDbvt& tree) {
    nodes_.clear();
    if (!tree.m_root) return;
    nodes_.reserve(size_t(tree.m_leaves > 0 ? tree.m_leaves : 1) * 2);
    // Each node is written when popped; an inner node's "past my subtree" is filled in when the
    // walk comes back to it, marked by a null entry pushed under its children.
    std::vector<uint32_t> open;
    stack_.clear();
    stack_.push_back(tree.m_root);
    while (!stack_.empty()) {
        const btDbvtNode* node = stack_.back();
        stack_.pop_back();
        if (!node) {
            nodes_[open.back()].next = uint32_t(nodes_.size());
            open.pop_back();
            continue;
        }
        Node flat;
        flat.lo = node->volume.Mins();
        flat.hi = node->volume.Maxs();
        flat.next = uint32_t(nodes_.size() + 1);
        if (node->isleaf()) {
            flat.data = node->data;
            nodes_.push_back(flat);
            continue;
        }
        open.push_back(uint32_t(nodes_.size()));
        nodes_.push_back(flat);
        // The tree's walk pushes the first child, then the second, and so pops the second first.
        stack_.push_back(nullptr);
        stack_.push_back(node->childs[0]);
        stack_.push_back(node->childs[1]);
    }
}

}  // namespace engine::physics_detail
