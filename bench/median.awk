# Median of each figure over several runs. Input: the lines of every run,
# each "LABEL: words and numbers"; output: one line per label in the order
# first seen, the words kept, each number replaced by its median over the
# runs (the middle value; the upper one of the two middles for an even count).
function median(list,    v, n, i, j, t) {
  n = split(list, v, " ")
  for (i = 2; i <= n; i++) {
    t = v[i] + 0
    for (j = i - 1; j >= 1 && v[j] + 0 > t; j--) v[j + 1] = v[j]
    v[j + 1] = t
  }
  return v[int(n / 2) + 1]
}
{
  colon = index($0, ": ")
  if (colon == 0) next
  label = substr($0, 1, colon - 1)
  rest = substr($0, colon + 2)
  n = split(rest, w, " ")
  if (!(label in words)) {
    order[++labels] = label
    words[label] = n
    for (i = 1; i <= n; i++) word[label, i] = w[i]
  }
  for (i = 1; i <= n && i <= words[label]; i++) {
    v = w[i]
    sub(/,$/, "", v)
    if (v ~ /^-?[0-9]+(\.[0-9]+)?$/) vals[label, i] = vals[label, i] " " v
  }
  runs[label]++
}
END {
  for (k = 1; k <= labels; k++) {
    label = order[k]
    out = ""
    for (i = 1; i <= words[label]; i++) {
      t = word[label, i]
      if ((label, i) in vals) {
        comma = (t ~ /,$/) ? "," : ""
        t = median(vals[label, i]) comma
      }
      out = out (i > 1 ? " " : "") t
    }
    printf "%s: %s   [%d runs]\n", label, out, runs[label]
  }
}
