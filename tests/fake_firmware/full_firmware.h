#pragma once

#include "tests/fake_firmware/devices.h"
#include "tests/fake_firmware/storage.h"
#include "tests/fake_firmware/tpm.h"
#include "tests/support/device_tree.h"

// A fake firmware with every service that the stub can use, but for an initrd provider, which would
// keep it from reading "initrd=" files.
struct full_firmware : fake_firmware {
  explicit full_firmware(fake_tpm::kind measurement = fake_tpm::TCG2) : tpm(measurement) {
    own_volume.files = {{u"a", {noise(1500)}}, {u"dtb", {make_tree({{"/", "from", {'f'}}}, 2)}}};
    other_volume.files = {{u"b", {noise(3000)}}};
    tpm.set_log(2, agile_log_head(), agile_event(1, {1}));
    add_table(DTB_TABLE, make_tree({{"/", "from", {'t'}}}));
    add_table(SEED_TABLE, words({4, 0x33333333}));
    add_variable(u"RandomSeed", SEED_TABLE, {bytes(5, 0x44)});
    add_variable(u"SecureBoot", GLOBAL_VARIABLES, {{0}});
  }

  fake_volume own_volume{0};
  fake_volume other_volume{1};
  fake_path_parser path_parser;
  fake_tpm tpm;
  fake_display display{{make_mode(640, 480, 1), make_mode(800, 600, 2, {0xf800, 0x7e0, 0x1f, 0}),
                        make_mode(1024, 768, 3)}};
  fake_keyboard keyboard;
  fake_rng rng;
  fake_pci_device bridge{0, 0x0604, 0x0007};
  fake_pci_device network{1, 0x0200, 0x0007};
};
