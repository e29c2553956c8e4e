// A display element holding an ordered list of children, the first drawn
// lowest. Screens, boards, boxes and layers are containers.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display_object.hpp"

namespace plat {

class Container : public DisplayObject {
public:
  Container();
  ~Container() override;

  // Puts child on top (add_child) or at index (0 lowest; clamped to
  // 0..num_children()). A child that has a parent is taken from it first;
  // adding an element's own ancestor, itself or null does nothing.
  // Returns the child, with its own type.
  template <class T>
  std::shared_ptr<T> add_child(std::shared_ptr<T> child) {
    insert(child, num_children());
    return child;
  }
  template <class T>
  std::shared_ptr<T> add_child_at(std::shared_ptr<T> child, int index) {
    insert(child, index);
    return child;
  }
  // Takes a child out and returns it (null when it is not a child here).
  DisplayRef remove_child(const DisplayObject* child);
  DisplayRef remove_child(const DisplayRef& child) { return remove_child(child.get()); }
  DisplayRef remove_child_at(int index);
  void remove_children();

  int num_children() const { return static_cast<int>(children_.size()); }
  DisplayRef child_at(int index) const;
  // -1 when not a child of this container.
  int get_child_index(const DisplayObject* child) const;
  int get_child_index(const DisplayRef& child) const { return get_child_index(child.get()); }
  // Moves a child to index (clamped), keeping the others' order.
  void set_child_index(const DisplayObject* child, int index);
  void set_child_index(const DisplayRef& child, int index) { set_child_index(child.get(), index); }
  // The lowest child with that name, or null.
  DisplayRef child_by_name(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> child_by_name_as(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(child_by_name(name));
  }
  // True for the container itself and anything anywhere beneath it.
  bool contains(const DisplayObject* obj) const;
  bool contains(const DisplayRef& obj) const { return contains(obj.get()); }

  const std::vector<DisplayRef>& children() const { return children_; }

  Rect content_bounds() const override;
  DisplayObject* hit(Point parent_pt, Point global_pt, bool geometry_only) override;

protected:
  bool is_stage_ = false;

private:
  friend class DisplayObject;
  void insert(const DisplayRef& child, int index);
  std::vector<DisplayRef> children_;
};

using ContainerRef = std::shared_ptr<Container>;

}  // namespace plat
