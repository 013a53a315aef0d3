#include "efi/security/event_size.h"

#include <string.h>

#include <algorithm>
#include <span>

#include "lib/byte_order.h"

namespace efi {
namespace {

constexpr char AGILE_SIGNATURE[] = "Spec ID Event03";
constexpr uint8_t NO_DIGEST[SHA1_DIGEST_SIZE] = {};

using algorithm = TCG_EfiSpecIdEventAlgorithmSize;

// Empty unless the entry is the head of a crypto-agile log and holds its whole list.
std::span<const algorithm> algorithms_of(const TCG_PCR_EVENT& first) {
  const auto* head = reinterpret_cast<const TCG_EfiSpecIdEvent*>(&first + 1);
  const bool valid =
      first.PCRIndex == 0 && first.EventType == EV_NO_ACTION &&
      memcmp(first.Digest, NO_DIGEST, sizeof NO_DIGEST) == 0 && first.EventSize >= sizeof *head &&
      memcmp(head->signature, AGILE_SIGNATURE, sizeof AGILE_SIGNATURE) == 0 &&
      head->numberOfAlgorithms <= (first.EventSize - sizeof *head) / sizeof(algorithm);
  if (!valid) return {};
  return {reinterpret_cast<const algorithm*>(head + 1), head->numberOfAlgorithms};
}

}  // namespace

uint32_t agile_event_size(const uint8_t* event, const TCG_PCR_EVENT& first) {
  const std::span<const algorithm> algorithms = algorithms_of(first);
  const auto& head = *reinterpret_cast<const TCG_PCR_EVENT2*>(event);
  if (algorithms.empty() || head.DigestCount != algorithms.size()) return 0;

  uint64_t size = sizeof head;
  for (uint32_t i = 0; i < head.DigestCount; ++i) {
    const uint16_t id = read_le16(event + size);
    const auto known = std::ranges::find_if(
        algorithms, [id](const algorithm& one) { return one.algorithmId == id; });
    if (known == algorithms.end()) return 0;
    size += sizeof id + known->digestSize;
    if (size > UINT32_MAX) return 0;
  }

  const uint32_t data_bytes = read_le32(event + size);
  if (head.EventType == 0 && data_bytes == 0) return 0;
  size += sizeof data_bytes + uint64_t{data_bytes};
  return size > UINT32_MAX ? 0 : static_cast<uint32_t>(size);
}

}  // namespace efi
