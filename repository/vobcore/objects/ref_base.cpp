/*
 * Gives each reference its own VobRefImpl; copying and assigning duplicate its contents and never
 * share it.
 */
#include "vobcore/ref_base.h"

VobRefBase::VobRefBase() : m_impl(std::make_unique<VobRefImpl>()) {}

VobRefBase::VobRefBase(const VobRefBase& other) : VobRefBase(*other.m_impl) {}

VobRefBase::VobRefBase(const VobRefImpl& impl) : m_impl(std::make_unique<VobRefImpl>(impl)) {}

VobRefBase& VobRefBase::operator=(const VobRefBase& other) {
  *m_impl = *other.m_impl;
  return *this;
}

VobRefBase::~VobRefBase() = default;
