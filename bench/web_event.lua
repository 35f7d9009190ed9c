-- wrk script of bench/web_bench.sh: each thread posts click events round
-- robin over its own share of the sessions (cookies in the file named by
-- KV_COOKIES, one per line), with each session's next sequence number (every
-- answered event advances it by one; a session's events are processed one at
-- a time). An answer to an event that overtook an earlier one of its session
-- is counted as stale.
local threads = {}
local cookies = {}
for line in io.lines(os.getenv("KV_COOKIES")) do cookies[#cookies + 1] = line end
local tag = os.getenv("KV_TAG") or "2"

function setup(thread)
  thread:set("id", #threads)
  thread:set("nthreads", tonumber(os.getenv("KV_THREADS") or "4"))
  table.insert(threads, thread)
end

function init(args)
  mine, seq, next_i, stale = {}, {}, 1, 0
  for i = 1, #cookies do
    if (i - 1) % nthreads == id then
      mine[#mine + 1] = cookies[i]
      seq[cookies[i]] = 1
    end
  end
end

function request()
  local c = mine[next_i]
  next_i = next_i % #mine + 1
  local s = seq[c]
  seq[c] = s + 1
  return wrk.format("POST", "/event", {["Cookie"] = c, ["X-Kv-Event"] = "1",
    ["Content-Type"] = "application/x-www-form-urlencoded"}, "seq=" .. s .. "&ev=click&tag=" .. tag)
end

function response(status, headers, body)
  if body:find('"stale"') then stale = stale + 1 end
end

function done(summary, latency, requests)
  local total = 0
  for _, t in ipairs(threads) do total = total + (t:get("stale") or 0) end
  io.write(string.format("stale answers: %d of %d\n", total, summary.requests))
end
