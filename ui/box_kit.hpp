// Parts that the boxes and widgets share: the faint stage cover, picture copies with a plain stand-in, buttons.
#pragma once
#include <memory>

#include "platform/bitmap.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"

class Box_kit {
public:
  Box_kit() = delete;

  // A black rectangle of the stage size at (0, 0), drawn at alpha. With
  // swallow, a tap on it goes no further (it only keeps taps from what lies
  // beneath); releases and moves still bubble, so a drag ends anywhere.
  static plat::ShapeRef cover(double alpha, bool swallow = true);

  // A new smoothed picture over the pixels of a picture-table entry. Until
  // the table is filled (its loader has not run, as in tests) a plain grey
  // picture of the file's size stands in, so layouts keep their geometry.
  static plat::PictureRef copy(const plat::BitmapRef& pic, int stand_in_w, int stand_in_h);

  // Makes a container answer taps as one element: a press on one of its
  // parts and the release on another still make a click on the container.
  static void as_button(const plat::ContainerRef& c);
};
