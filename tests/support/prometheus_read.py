#!/usr/bin/env python3
"""Reads the Prometheus text format on standard input with the Prometheus
client library's own parser and prints one line a sample: the name, the
labels sorted (name=value) and the value, tab separated. Exits 1 with the
reason when the text is not UTF-8 or does not parse, when a family has no
help text, or when two samples of one metric share their labels."""
import sys

from prometheus_client.parser import text_string_to_metric_families


def main():
    try:
        text = sys.stdin.buffer.read().decode('utf-8')
        families = list(text_string_to_metric_families(text))
    except (UnicodeDecodeError, ValueError) as error:
        print(f'unreadable: {error}')
        return 1
    seen = set()
    for family in families:
        if not family.documentation:
            print(f'no help text: {family.name}')
            return 1
        for sample in family.samples:
            labels = sorted(sample.labels.items())
            key = (sample.name, tuple(labels))
            if key in seen:
                print(f'repeated series: {sample.name} {labels}')
                return 1
            seen.add(key)
            print('\t'.join([sample.name] + [f'{k}={v}' for k, v in labels] +
                            ['%d' % sample.value]))
    return 0


if __name__ == '__main__':
    sys.exit(main())
