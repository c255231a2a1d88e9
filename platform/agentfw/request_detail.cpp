/*
 * Turns a filter given as column, operator and value into a record the request owns, whose info
 * part points at the column and value texts kept beside it. Both public methods append the record
 * first, then fill its value and set the pointers last.
 */
#include "request_detail.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include "oslayer/ascii_text.h"

namespace {

constexpr size_t kPaddedValue = 256;

StoredFilter& addFilter(RequestDetail& detail, std::string column, _IntfOper oper) {
  auto filter = std::make_unique<StoredFilter>();
  for (char& c : column) c = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(c)));
  filter->column = std::move(column);
  filter->info.oper = oper;
  // The record lives on the heap, so its address and the reference returned here stay good when
  // the vector grows.
  detail.filters.push_back(std::move(filter));
  return *detail.filters.back();
}

void pointAtTexts(StoredFilter& filter) {
  // Runs after the value is filled, since assigning it may move its buffer.
  filter.info.column = filter.column.c_str();
  filter.info.value = filter.value.data();
}

}  // namespace

void RequestDetail::addTextFilter(std::string column, _IntfOper oper, std::string_view text) {
  StoredFilter& filter = addFilter(*this, std::move(column), oper);
  // One byte more for the zero: a text of 3 bytes takes 257, one of 300 takes 301.
  filter.value.assign(std::max(text.size(), kPaddedValue) + 1, ' ');
  std::copy(text.begin(), text.end(), filter.value.begin());
  filter.value.back() = '\0';
  pointAtTexts(filter);
}

void RequestDetail::addNumberFilter(std::string column, _IntfOper oper, int32_t number) {
  StoredFilter& filter = addFilter(*this, std::move(column), oper);
  filter.value.assign(sizeof number, '\0');
  std::memcpy(filter.value.data(), &number, sizeof number);
  pointAtTexts(filter);
}
