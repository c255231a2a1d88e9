// The repository domain "Dictionary": entries of object class "Dictionary"
// whose "entry" values are the name=value pairs. Built once per process.
#pragma once

class VobGenDomain;

const VobGenDomain& zemMpDictionaryDomain();
