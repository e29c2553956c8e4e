// Start-up loader "open": the title screen's pictures.
#include "pictures/open_pic.hpp"

#include "records/run_state.hpp"

// Loads the title screen's pictures through the base loader; when the last file is in, loading_end
// fills the static fields by name and then reports finished.
Open_pic::Open_pic() : Pic_loader("Open_pic", "open") {}

void Open_pic::loading_end() {
  fill_named({{"btn_start_zh_tw_pic", &btn_start_zh_tw_pic},
              {"btn_start_zh_cn_pic", &btn_start_zh_cn_pic},
              {"btn_start_en_pic", &btn_start_en_pic},
              {"title_zh_tw_pic", &title_zh_tw_pic},
              {"title_zh_cn_pic", &title_zh_cn_pic},
              {"title_en_pic", &title_en_pic},
              {"btn_set_lang_pic", &btn_set_lang_pic},
              {"open_bg_pic", &open_bg_pic}});
  // Set last, so the fields are filled by then.
  fun_on = Run::finished;
}
