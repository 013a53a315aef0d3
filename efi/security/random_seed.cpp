#include "efi/security/random_seed.h"

#include <string.h>

#include <algorithm>

#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/uefi/rng.h"

namespace efi {
namespace {

// Names both the table and the variable's vendor.
constexpr EFI_GUID random_seed_table_guid = {
    0x1ce1e5bc, 0x7ceb, 0x42f2, {0x81, 0xe5, 0x8a, 0xad, 0xf1, 0x80, 0xf5, 0x7b}};

constexpr char16_t VARIABLE_NAME[] = u"RandomSeed";
constexpr uint32_t RNG_BYTES = 32;
constexpr uint32_t EARLIER_MAX_BYTES = 512;  // a larger size is not trusted

// The seed follows.
struct random_seed_table {
  uint32_t size;
};

// What there is, and how many bytes each may give.
struct seed_sources {
  EFI_RNG_PROTOCOL* rng;
  EFI_STATUS rng_lookup;  // why it is null, if it is
  uint32_t variable_bytes;
  random_seed_table* earlier;
  uint32_t earlier_bytes;
};

uint8_t* seed_of(random_seed_table* table) {
  return reinterpret_cast<uint8_t*>(table + 1);
}

// Volatile, as the compiler may drop plain stores to memory that is not read again.
void wipe(void* memory, uint32_t size) {
  auto* bytes = static_cast<volatile uint8_t*>(memory);
  for (uint32_t i = 0; i < size; ++i) bytes[i] = 0;
}

EFI_STATUS read_variable(uint32_t& size, uint8_t* buffer) {
  return runtime_services().GetVariable(VARIABLE_NAME, &random_seed_table_guid, nullptr, &size,
                                        buffer);
}

// Too large a sum becomes a request that no firmware grants.
uint32_t table_bytes(const seed_sources& sources) {
  const uint64_t sum = uint64_t{sources.variable_bytes} + sources.earlier_bytes +
                       (sources.rng != nullptr ? RNG_BYTES : 0) + sizeof(random_seed_table);
  return static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}

EFI_STATUS append_from_rng(random_seed_table* table, EFI_RNG_PROTOCOL* rng) {
  uint8_t* place = seed_of(table) + table->size;
  EFI_STATUS status = rng->GetRNG(rng, &EFI_RNG_ALGORITHM_RAW, RNG_BYTES, place);
  if (status == EFI_UNSUPPORTED) status = rng->GetRNG(rng, nullptr, RNG_BYTES, place);
  if (status == EFI_SUCCESS) table->size += RNG_BYTES;
  return status;
}

// A variable that cannot be deleted would give the next boot the same bytes, so it does not count.
EFI_STATUS append_from_variable(random_seed_table* table, uint32_t room) {
  uint8_t* place = seed_of(table) + table->size;
  uint32_t size = room;
  EFI_STATUS status = read_variable(size, place);
  if (status == EFI_SUCCESS) {
    status = runtime_services().SetVariable(VARIABLE_NAME, &random_seed_table_guid, 0, 0, nullptr);
  }
  if (status == EFI_SUCCESS) {
    table->size += size;
  } else {
    wipe(place, room);
  }
  return status;
}

// One source with new bytes is enough. If there is none, the result is the last failure.
EFI_STATUS fill_and_install(random_seed_table* table, const seed_sources& sources) {
  table->size = 0;
  const EFI_STATUS from_rng =
      sources.rng != nullptr ? append_from_rng(table, sources.rng) : sources.rng_lookup;
  const EFI_STATUS from_variable = sources.variable_bytes != 0
                                       ? append_from_variable(table, sources.variable_bytes)
                                       : EFI_SUCCESS;
  if (table->size == 0) return from_variable != EFI_SUCCESS ? from_variable : from_rng;

  if (sources.earlier_bytes != 0) {
    memcpy(seed_of(table) + table->size, seed_of(sources.earlier), sources.earlier_bytes);
    table->size += sources.earlier_bytes;
  }
  return boot_services().InstallConfigurationTable(&random_seed_table_guid, table);
}

EFI_STATUS keep_earlier_table(const seed_sources& sources, EFI_STATUS failure) {
  if (sources.earlier != nullptr) {
    log_message(LOG_WARNING "WARNING: Retaining bootloader-supplied seed only");
  }
  return failure;
}

}  // namespace

EFI_STATUS install_random_seed_table() {
  seed_sources sources = {};
  sources.rng_lookup = locate_protocol(EFI_RNG_PROTOCOL_GUID, sources.rng);
  read_variable(sources.variable_bytes, nullptr);
  if (sources.rng == nullptr && sources.variable_bytes == 0) return sources.rng_lookup;

  sources.earlier =
      static_cast<random_seed_table*>(find_configuration_table(random_seed_table_guid));
  if (sources.earlier != nullptr && sources.earlier->size <= EARLIER_MAX_BYTES) {
    sources.earlier_bytes = sources.earlier->size;
  }

  random_seed_table* table = nullptr;
  EFI_STATUS status = allocate_pool(EfiACPIReclaimMemory, table_bytes(sources), table);
  if (status != EFI_SUCCESS) {
    log_message(LOG_WARNING "WARNING: Failed to allocate memory for RNG seed.\n");
    return keep_earlier_table(sources, status);
  }

  status = fill_and_install(table, sources);
  if (status != EFI_SUCCESS) {
    wipe(table, table_bytes(sources));
    boot_services().FreePool(table);
    log_message(LOG_WARNING
                "WARNING: Failed to obtain seed from EFI_RNG_PROTOCOL or EFI variable\n");
    return keep_earlier_table(sources, status);
  }

  if (sources.earlier_bytes != 0) {
    wipe(seed_of(sources.earlier), sources.earlier_bytes);
    boot_services().FreePool(sources.earlier);
  }
  return EFI_SUCCESS;
}

EFI_STATUS rng_read_bytes(uint32_t length, uint8_t* buffer) {
  EFI_RNG_PROTOCOL* rng = nullptr;
  const EFI_STATUS status = locate_protocol(EFI_RNG_PROTOCOL_GUID, rng);
  return status == EFI_SUCCESS ? rng->GetRNG(rng, nullptr, length, buffer) : status;
}

}  // namespace efi
